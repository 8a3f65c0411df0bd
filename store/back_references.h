// The back-references (list 0xEEC001A4) of a settings set, taken away while it is exported, so that
// the file does not carry the objects that refer to it, and given back afterwards. The device item
// keeps one of these for its export.
#pragma once

#include "store/obs_pointers.h"

#include <vector>

class CobsBackReferenceStash {
public:
    // Keeps the object's back-references, empties the stored list and commits the object and the
    // configuration; nothing is written when the list is empty. On a failure the stored list is put
    // back, nothing is kept, and the CobsException is rethrown.
    void SaveAndClear(IobsObjectPtr object, IobsConfigurationPtr configuration);
    // Writes the kept list back when one was kept, then commits the object and the configuration
    // (also when nothing was kept). Until the configuration's commit has made it durable, the list
    // stays kept, so that a failed restore can be reverted and tried again.
    void Restore(IobsObjectPtr object, IobsConfigurationPtr configuration);

    ULONG Count() const { return static_cast<ULONG>(m_saved.size()); }

private:
    std::vector<IobsObjectPtr> m_saved;
};
