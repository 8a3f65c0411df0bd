#include "store/board_ids_in_use.h"

#include "store/store_ids.h"

namespace {

void MarkBoardIds(const IobsConfigurationPtr& configuration, const GUID& cls, ULONG attribute,
                  BoardIdsInUse& used) {
    const IobsEnumIDPtr ids = configuration.EnumObjects(configuration.CreateObjectQuery(cls, 1, 0));
    GUID id = GUID_NULL;
    ULONG fetched = 0;
    while (ids.Next(1, &id, &fetched) == S_OK && fetched == 1) {
        IobsObjectPtr device;
        if (FAILED(configuration->GetObject(id, &device)) || !device)
            continue;
        ULONG boardId = 0;
        if (SUCCEEDED(device->GetU32(attribute, &boardId)) && boardId >= 1 && boardId <= kHighestBoardId)
            used.set(boardId);
    }
}

} // namespace

BoardIdsInUse FindBoardIdsInUse(const IobsConfigurationPtr& configuration) {
    BoardIdsInUse used;
    MarkBoardIds(configuration, StoreClass::MotionController, StoreAttribute::BoardId, used);
    MarkBoardIds(configuration, StoreClass::BindableController, StoreAttribute::BindableBoardId, used);
    return used;
}
