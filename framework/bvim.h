// The item record by which Ombrio and the module name a tree node: deep copy, destruction, total
// order, hash, and records made from stored objects.
#pragma once

#include <obcommon.h>
#include <obs.h>

#include "utility/guid_text.h"

#include <string>

class CBVIM : public BVIM {
public:
    CBVIM();
    CBVIM(const CBVIM& other);
    // The record a copy would be, holding the other's memory; the other is left empty.
    CBVIM(CBVIM&& other) noexcept;
    CBVIM& operator=(const CBVIM& other);
    // Frees what the record held and takes the other's memory, as the move constructor does.
    CBVIM& operator=(CBVIM&& other) noexcept;
    ~CBVIM();

    // Frees what the record holds and resets it to an empty record of size 52.
    void Clear();

    // Deep copy; the destination must hold a valid record. Its cbSize is kept.
    static void Copy(BVIM& destination, const BVIM& source);
    // Orders by type GUID, object GUID, machine name (null equals empty), then kind.
    static int Compare(const BVIM& a, const BVIM& b);
    // Compare(a, b) == 0, found without ordering: the live-item maps ask it at every lookup.
    static bool Equal(const BVIM& a, const BVIM& b);

    static constexpr ULONG kSize = 52;

private:
    // Takes the other's fields and memory into this empty record; the other is left empty.
    void Take(CBVIM& other);
};
static_assert(sizeof(CBVIM) == 52);

// Records that compare equal hash alike (a null machine name hashes as an empty one).
struct CBVIMHash {
    using is_transparent = void;
    size_t operator()(const BVIM& record) const;
};
struct CBVIMEqual {
    using is_transparent = void;
    bool operator()(const BVIM& a, const BVIM& b) const { return CBVIM::Equal(a, b); }
};

// The type of a record that names a stored object.
inline constexpr GUID kStoredObjectRecordType = GuidFromText("{01FB7F2C-69E3-4DBC-B3DB-5BD35B8B6F76}");

// Fills an incomplete record (null type GUID) from a stored object: its id, class chain and machine.
HRESULT obMonikerFromObject(BVIM& record, IobsObject* object);
// Fills a record from the object of that id in the configuration.
HRESULT obGetMonikerOf(BVIM& record, IobsConfiguration* configuration, const GUID& id);
// The machine name of the configuration the object lives in, in the ANSI code page.
std::string obGetObjectMachineName(IobsObject* object);
