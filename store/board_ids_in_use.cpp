/*
 * Collects the board IDs in use into a bit set by walking the motion controllers and then the
 * bindable controllers, each class with its own attribute.
 */
#include "store/board_ids_in_use.h"

#include "store/store_ids.h"

namespace {

void MarkBoardIds(const IobsConfigurationPtr& configuration, const GUID& cls, ULONG attribute,
                  UnreadBoardId unread, BoardIdsInUse& used) {
    const IobsEnumIDPtr ids = configuration.EnumObjects(configuration.CreateObjectQuery(cls, 1, 0));
    GUID id = GUID_NULL;
    ULONG fetched = 0;
    while (ids.Next(1, &id, &fetched) == S_OK && fetched == 1) {
        ULONG boardId = 0;
        if (unread == UnreadBoardId::FailsTheSearch) {
            boardId = configuration.GetObject(id).GetU32(attribute);
        } else {
            // The raw interface answers HRESULTs where the wrappers throw, so one unreadable
            // device does not end the walk.
            IobsObjectPtr device;
            if (FAILED(configuration->GetObject(id, &device)) || !device)
                continue;
            if (FAILED(device->GetU32(attribute, &boardId)))
                boardId = 0;
        }
        // The set has bits 0 to 32. IDs 0 and 33 are both passed over here, as set() throws beyond
        // the last bit.
        if (boardId >= 1 && boardId <= kHighestBoardId)
            used.set(boardId);
    }
}

} // namespace

BoardIdsInUse FindBoardIdsInUse(const IobsConfigurationPtr& configuration, UnreadBoardId unread) {
    BoardIdsInUse used;
    MarkBoardIds(configuration, StoreClass::MotionController, StoreAttribute::BoardId, unread, used);
    MarkBoardIds(configuration, StoreClass::BindableController, StoreAttribute::BindableBoardId, unread,
                 used);
    return used;
}
