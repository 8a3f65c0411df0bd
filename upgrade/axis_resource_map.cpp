/*
 * Works out which numbered resources belong to each axis of a controller and moves the stored
 * resource instances to the axes' containers accordingly. A map holds the axis count, axis limit,
 * controller type and two lists of pairing flags, either given or read from the board; these pick
 * a row of the fixed tables, and the row's leading non-zero entries are the axis's resources. The
 * redistribution first collects the instances of the axis objects by number, then asks a map for
 * each axis's rows and rewrites the containers from them. Collecting has to finish before the
 * first assignment, because assigning overwrites the lists that are collected.
 */
#include "upgrade/axis_resource_map.h"

#include "delay_load/axvinit.h"
#include "upgrade/logical_device_layouts.h"
#include "upgrade/store_reads.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <span>

namespace {

// The resource numbers of each axis of a controller with four or eight axes, and those of an axis
// whose pairing flag of the kind is set: rows at (axes in use - 1) x W + (axis - 1), W entries each, filled
// up with 0.
constexpr ULONG kFourAxisRows[16][4] = {
    {1, 2, 3, 4}, {},     {},  {},  //
    {1, 3},       {2, 4}, {},  {},  //
    {1},          {2, 4}, {3}, {},  //
    {1},          {2},    {3}, {4}, //
};
// With three axes in use the block starts at row (3 - 1) x 4 = 8. Axis 1 gets {1, 3} here and axis
// 3 nothing, where the plain rows give them {1} and {3}; the two axes must therefore be switched
// by the same flag.
constexpr ULONG kFourAxisPairedRows[16][4] = {
    {1, 2, 3, 4}, {},     {}, {}, //
    {1, 3},       {2, 4}, {}, {}, //
    {1, 3},       {2, 4}, {}, {}, //
    {1, 3},       {2, 4}, {}, {}, //
};
// The block for each axis count deals out 1 to 8 exactly once. An edit must keep that, or two axes
// would be given the same instance. For five axes the block starts at row 32: {1, 6}, {2, 8}, {3},
// {4}, {5, 7}.
constexpr ULONG kEightAxisRows[64][8] = {
    {1, 2, 3, 4, 5, 6, 7, 8},
    {},
    {},
    {},
    {},
    {},
    {},
    {}, //
    {1, 3, 5, 7},
    {2, 4, 6, 8},
    {},
    {},
    {},
    {},
    {},
    {}, //
    {1, 5},
    {2, 4, 6, 8},
    {3, 7},
    {},
    {},
    {},
    {},
    {}, //
    {1, 5},
    {2, 6},
    {3, 7},
    {4, 8},
    {},
    {},
    {},
    {}, //
    {1, 6},
    {2, 8},
    {3},
    {4},
    {5, 7},
    {},
    {},
    {}, //
    {1},
    {2},
    {3},
    {4},
    {5, 7},
    {6, 8},
    {},
    {}, //
    {1},
    {2},
    {3},
    {4},
    {5},
    {6, 8},
    {7},
    {}, //
    {1},
    {2},
    {3},
    {4},
    {5},
    {6},
    {7},
    {8}, //
};
// The blocks for one and two axes equal the plain ones, so a pairing flag changes a row only from
// three axes on.
constexpr ULONG kEightAxisPairedRows[64][8] = {
    {1, 2, 3, 4, 5, 6, 7, 8},
    {},
    {},
    {},
    {},
    {},
    {},
    {}, //
    {1, 3, 5, 7},
    {2, 4, 6, 8},
    {},
    {},
    {},
    {},
    {},
    {}, //
    {1, 3},
    {2, 4, 6, 8},
    {5, 7},
    {},
    {},
    {},
    {},
    {}, //
    {1, 3},
    {2, 4},
    {5, 7},
    {6, 8},
    {},
    {},
    {},
    {}, //
    {1, 3, 6},
    {2, 4, 8},
    {},
    {},
    {5, 7},
    {},
    {},
    {}, //
    {1, 3},
    {2, 4},
    {},
    {},
    {5, 7},
    {6, 8},
    {},
    {}, //
    {1, 3},
    {2, 4},
    {},
    {},
    {5, 7},
    {6, 8},
    {},
    {}, //
    {1, 3},
    {2, 4},
    {},
    {},
    {5, 7},
    {6, 8},
    {},
    {}, //
};

// The width is at once the entries in a row and the rows in a block; the pointers name the first
// number of a table, so rows are reached by flat arithmetic.
struct Tables {
    ULONG width;
    const ULONG* rows;
    const ULONG* pairedRows; // for an axis whose pairing flag of the kind is set
};

// A type outside these four has no table, which includes the 0 of a map whose controller type was
// not read.
std::optional<Tables> TablesOf(ULONG controllerType) {
    if (controllerType == 2 || controllerType == 6 || controllerType == 10)
        return Tables{4, &kFourAxisRows[0][0], &kFourAxisPairedRows[0][0]};
    if (controllerType == 8)
        return Tables{8, &kEightAxisRows[0][0], &kEightAxisPairedRows[0][0]};
    return std::nullopt;
}

// The widest table: a map never keeps flags for more axes.
constexpr ULONG kMostAxes = 8;

// The board's attributes the map reads (axis 0, sub-index 0), and those of each axis (sub-index 1).
constexpr ULONG kBoardSubIndex = 0;
constexpr ULONG kAxisSubIndex = 1;
constexpr ULONG kKind2Paired = 2; // the kind-2 flag is set when the axis's attribute has this value

} // namespace

// The status is dropped here; a caller that needs it can call ReadBoard again, which repeats the
// reads.
CAxisResourceMap::CAxisResourceMap(ULONG board, ULONG mode) : m_board(board) {
    ReadBoard(mode);
}

CAxisResourceMap::CAxisResourceMap(ULONG axisCount, ULONG axisLimit, ULONG controllerType)
    : m_axisCount(axisCount), m_axisLimit(axisLimit), m_controllerType(controllerType) {
    // Mode 1 only sizes and clears the lists, so it needs no service object.
    BuildFlags(1);
}

LONG CAxisResourceMap::ReadBoard(ULONG mode) {
    // The service object is fetched once and kept. A failed fetch leaves the pointer empty, so the
    // next call tries again.
    if (!m_services) {
        CComPtr<IUnknown> object;
        HRESULT hr = AXVInit_GetServices(&object);
        if (FAILED(hr))
            return hr;
        // A fetch that succeeds without yielding an object is turned into a failure before the
        // pointer is used.
        hr = object
                 ? object->QueryInterface(__uuidof(IAXVInitServices), reinterpret_cast<void**>(&m_services))
                 : E_POINTER;
        if (FAILED(hr))
            return hr;
    }
    // Each value goes straight into its member, so a failing read leaves the earlier ones new and
    // the later ones as they were. The controller type comes last: on a first reading, no row can
    // be selected unless the other two were read.
    for (auto [attribute, field] : {std::pair{ULONG(AXVINIT_AXIS_COUNT), &m_axisCount},
                                    std::pair{ULONG(AXVINIT_AXIS_LIMIT), &m_axisLimit},
                                    std::pair{ULONG(AXVINIT_DEVICE_KIND), &m_controllerType}})
        if (const LONG status = m_services->GetAttribute(m_board, 0, kBoardSubIndex, attribute, field);
            status != 0)
            return status;
    // This has to follow the reads, since the flag lists are sized by the axis count.
    BuildFlags(mode);
    return 0;
}

const ULONG* CAxisResourceMap::SelectRow(ULONG kind, ULONG axis) const {
    const std::optional<Tables> tables = TablesOf(m_controllerType);
    // Rows exist for 1 to W axes in use and axes 1 to W only.
    if (!tables || kind > 2 || axis < 1 || axis > tables->width || m_axisCount < 1 ||
        m_axisCount > tables->width)
        return nullptr;
    const ULONG* table = tables->rows;
    if (kind != 0) {
        // Axes 3, 4, 7 and 8 look at the flags of axes 1, 2, 5 and 6, the partners whose rows
        // change together with theirs. The range check above keeps the subtraction from going
        // below 1.
        const ULONG flagAxis = axis == 1 || axis == 2 || axis == 5 || axis == 6 ? axis : axis - 2;
        const std::vector<ULONG>& flags = kind == 1 ? m_kind1Flags : m_kind2Flags;
        // The size check makes a missing flag count as clear, as after FreeFlags.
        if (flagAxis < flags.size() && flags[flagAxis] != 0)
            table = tables->pairedRows;
    }
    // Five axes, axis 3, width 8: ((5 - 1) x 8 + 2) x 8 = 272, the first entry of row 34, which is
    // {3} in the plain table.
    return table + ((m_axisCount - 1) * tables->width + (axis - 1)) * tables->width;
}

ULONG CAxisResourceMap::GetResources(ULONG kind, ULONG axis, const ULONG** row, ULONG* n) const {
    *row = nullptr;
    *n = 0;
    // Axis 0 passes this test and is turned away by SelectRow; either way the row stays null and
    // the number 0.
    if (axis > m_axisCount)
        return 0;
    *row = SelectRow(kind, axis);
    if (!*row)
        return 0;
    // A row was found, so the controller type has tables and the optional holds a value.
    const ULONG width = TablesOf(m_controllerType)->width;
    // A full row such as {1, 2, 3, 4} has no closing 0, so the width has to stop the count; with
    // an axis limit of 3 it stops at 3.
    while (*n < m_axisLimit && *n < width && (*row)[*n] != 0)
        ++*n;
    return 0;
}

ULONG CAxisResourceMap::Set(ULONG selector, ULONG axis, ULONG value) {
    std::vector<ULONG>* flags = selector == 0 ? &m_kind1Flags : selector == 1 ? &m_kind2Flags : nullptr;
    if (flags) {
        // An axis beyond the list is ignored without a failure.
        if (axis < flags->size())
            (*flags)[axis] = value;
        return 0;
    }
    if (selector != 2)
        return 0;
    // The new count must be stored first, because BuildFlags sizes the lists by it. Flags set
    // through selectors 0 and 1 are lost in the rebuild.
    m_axisCount = value;
    FreeFlags();
    return BuildFlags(m_services ? 0 : 1);
}

void CAxisResourceMap::FreeFlags() {
    m_kind1Flags.clear();
    m_kind2Flags.clear();
}

// The axis count may come from the board: the flags cover at most the widest table's axes.
ULONG CAxisResourceMap::BuildFlags(ULONG mode) {
    // One entry more than the axes lets the lists be indexed by axis number; entry 0 is not looked
    // at. Both lists are cleared before the reads, so after a failure the flags not reached are 0.
    const ULONG axes = std::min(m_axisCount, kMostAxes);
    m_kind1Flags.assign(axes + 1, 0);
    m_kind2Flags.assign(axes + 1, 0);
    if (mode == 1)
        return 0;
    if (!m_services)
        return static_cast<ULONG>(E_POINTER);
    for (ULONG a = 1; a <= axes; ++a) {
        ULONG value = 0;
        if (const LONG status =
                m_services->GetAttribute(m_board, a, kAxisSubIndex, AXVINIT_AXIS_RESOURCE_PAIRING, &value);
            status != 0)
            return static_cast<ULONG>(status);
        // Only the value 2 sets this flag, while a non-zero value of the other attribute sets the
        // kind-1 flag.
        m_kind2Flags[a] = value == kKind2Paired ? 1 : 0;
        value = 0;
        if (const LONG status =
                m_services->GetAttribute(m_board, a, kAxisSubIndex, AXVINIT_AXIS_ENCODER_PAIRING, &value);
            status != 0)
            return static_cast<ULONG>(status);
        m_kind1Flags[a] = value != 0 ? 1 : 0;
    }
    return 0;
}

namespace {

// An attribute id has its meaning only together with its object: 0x58C00020 is the ADC counter on
// an axis object but the resource number on a Digital I/O instance.
struct ResourceKind {
    SettingsRole role;
    ULONG numberAttribute; // the resource number on each instance
    ULONG axisCounter;     // on the axis object: how many instances it now has
};
constexpr ResourceKind kEncoder = {SettingsRole::Encoder, 0x58C0001A, 0x58C00021};
constexpr ResourceKind kAdc = {SettingsRole::Adc, 0x58C0001A, 0x58C00020};
constexpr ResourceKind kDigitalIo = {SettingsRole::DigitalIo, 0x58C00020, 0x58C00024};
constexpr ULONG kDigitalIoWidth = 0x58C00021; // on a Digital I/O instance
constexpr ULONG kDigitalIoTotal = 0x58C0001F; // on the axis object

// The resource counts also bound the numbers accepted from instances, and the encoder count bounds
// how many axis objects are collected.
struct ClassResources {
    GUID cls;
    ULONG controllerType;
    ULONG encoder, adc, digitalIo; // resources of each kind; 0: the kind is not handled
};
constexpr ClassResources kClassResources[] = {
    {StoreClass::Q65xLogicalDevice, 8, 8, 8, 8},
    {StoreClass::Q62xLogicalDevice, 2, 4, 4, 4},
    {StoreClass::Q61xLogicalDevice, 6, 4, 4, 4},
    {StoreClass::Q69xLogicalDevice, 6, 4, 0, 0},
};

// The instances of one kind by resource number, 1 to R, and, by axis object, the instances that keep
// their place: a number outside 1 to R or one that two instances claim.
struct Lookup {
    // The axis here is the 0-based position of the axis object, not the 1-based axis number the
    // map uses.
    struct Found {
        IobsObjectPtr instance;
        ULONG axis;
    };
    std::map<ULONG, Found> byNumber;
    // Remembered so that a third instance with the same number is not entered as if it were the
    // only one.
    std::set<ULONG> claimedTwice;
    std::map<ULONG, std::vector<IobsObjectPtr>> kept;
};

IobsObjectPtr ContainerOf(IobsObject* axis, const ResourceKind& kind) {
    return ReadReference(axis, *AxisSettingsReference(kind.role));
}

// Enters the container's instances by number; false when the list does not yield the stored count.
bool Collect(IobsObject* axis, ULONG j, const ResourceKind& kind, ULONG resources, Lookup& lookup) {
    const IobsObjectPtr container = ContainerOf(axis, kind);
    const ULONG count = ReadU32(container, LayoutAttribute::InstanceCount).value_or(0);
    // A stored count never sizes more than the list holds.
    const std::vector<IobsObjectPtr> instances =
        ReadReferences(container, LayoutAttribute::InstanceList,
                       std::min(count, ReferenceCount(container, LayoutAttribute::InstanceList)));
    // A stored count of 4000000000 over a list of one element reads one instance and fails here.
    if (instances.size() != count)
        return false;
    for (const IobsObjectPtr& instance : instances) {
        // An instance without a readable number counts as 0, which is out of range, so it keeps
        // its place.
        const ULONG number = ReadU32(instance, kind.numberAttribute).value_or(0);
        if (number < 1 || number > resources || lookup.claimedTwice.count(number)) {
            lookup.kept[j].push_back(instance);
        } else if (auto first = lookup.byNumber.find(number); first != lookup.byNumber.end()) {
            // With number 3 on positions 2 and 3, the second instance found sends the first back
            // to position 2 and itself stays at 3. The first must be copied out before its entry
            // is erased.
            lookup.kept[first->second.axis].push_back(first->second.instance);
            lookup.kept[j].push_back(instance);
            lookup.byNumber.erase(first);
            lookup.claimedTwice.insert(number);
        } else {
            lookup.byNumber[number] = {instance, j};
        }
    }
    return true;
}

// Gives the container the instances of the row (numbers without an instance are passed over) and
// those of its own that keep their place, and the axis object's counter of the kind their number;
// answers that number.
ULONG Assign(IobsObject* axis, ULONG j, const ResourceKind& kind, const Lookup& lookup,
             std::span<const ULONG> row) {
    const IobsObjectPtr container = ContainerOf(axis, kind);
    std::vector<IobsObjectPtr> instances;
    std::vector<ULONG> numbers;
    for (ULONG number : row)
        if (auto found = lookup.byNumber.find(number); found != lookup.byNumber.end()) {
            instances.push_back(found->second.instance);
            numbers.push_back(number);
        }
    if (auto kept = lookup.kept.find(j); kept != lookup.kept.end())
        for (const IobsObjectPtr& instance : kept->second) {
            instances.push_back(instance);
            numbers.push_back(ReadU32(instance, kind.numberAttribute).value_or(0));
        }
    const ULONG n = static_cast<ULONG>(instances.size());
    for (const IobsObjectPtr& instance : instances)
        WriteReferences(instance, StoreAttribute::UsedBy, {container});
    // The counter is written even when the axis has no container.
    axis->SetU32(kind.axisCounter, n);
    if (container) {
        // The list, the contained objects, the numbers and the count describe the same instances
        // in the same order, so they are written together.
        WriteReferences(container, LayoutAttribute::InstanceList, instances);
        WriteReferences(container, StoreAttribute::Contains, instances);
        container->SetU32Array(LayoutAttribute::InstanceNumbers, n,
                               numbers.empty() ? nullptr : numbers.data());
        container->SetU32(LayoutAttribute::InstanceCount, n);
    }
    return n;
}

} // namespace

LONG RedistributeAxisResources(IobsObjectPtr logicalDevice, ULONG board, ULONG axisCount, ULONG axisObjects,
                               BOOL useDefaults) {
    // Stored before the class is looked up, so a device of a class without an entry still gets its
    // count, as does one for which the call then answers kRedistributionShort.
    logicalDevice.SetU32(StoreAttribute::AxisCount, axisCount);
    const GUID cls = logicalDevice.GetClass().GetID();
    const ClassResources* resources = nullptr;
    for (const ClassResources& entry : kClassResources)
        if (entry.cls == cls) {
            resources = &entry;
            break;
        }
    if (!resources)
        return 0;
    ULONG fetched = 0;
    // There is room for eight axis objects at most; a larger axisObjects fails the size comparison
    // below.
    std::vector<IobsObject*> raw(std::min<ULONG>(axisObjects, 8), nullptr);
    logicalDevice.GetReferenceArray(StoreAttribute::AxisObjects, static_cast<ULONG>(raw.size()), raw.data(),
                                    &fetched);
    std::vector<IobsObjectPtr> axes;
    for (ULONG i = 0; i < std::min<ULONG>(fetched, raw.size()); ++i)
        axes.emplace_back().Attach(raw[i]);
    if (axes.size() != axisObjects)
        return kRedistributionShort;

    // The lookups span the axis objects, since a row may name an instance that now sits under
    // another axis.
    Lookup encoders, adcs, digitalIos;
    for (ULONG j = 0; j < std::min<ULONG>(resources->encoder, axisObjects); ++j) {
        if (!Collect(axes[j], j, kEncoder, resources->encoder, encoders) ||
            (resources->adc && !Collect(axes[j], j, kAdc, resources->adc, adcs)) ||
            (resources->digitalIo && !Collect(axes[j], j, kDigitalIo, resources->digitalIo, digitalIos)))
            return kRedistributionShort;
    }

    CAxisResourceMap map = useDefaults ? CAxisResourceMap(axisCount, axisObjects, resources->controllerType)
                                       : CAxisResourceMap(board, 0);
    // The caller's count replaces the one the board reported, and the flags are rebuilt for it.
    map.Set(2, 0, axisCount);
    for (ULONG k = 1; k <= axisObjects; ++k) {
        IobsObject* axis = axes[k - 1];
        const ULONG* row = nullptr;
        ULONG n = 0;
        // Encoders follow the kind-1 flag; the other two kinds take the plain row of kind 0. An
        // axis above the count gets an empty row, so its container keeps only the instances that
        // hold their place.
        map.GetResources(1, k, &row, &n);
        Assign(axis, k - 1, kEncoder, encoders, {row, n});
        map.GetResources(0, k, &row, &n);
        if (resources->adc)
            Assign(axis, k - 1, kAdc, adcs, {row, n});
        else if (n == 0)
            axis->SetU32(kAdc.axisCounter, 0);
        if (resources->digitalIo) {
            const std::span<const ULONG> digitalRow{row, n};
            const ULONG held = Assign(axis, k - 1, kDigitalIo, digitalIos, digitalRow);
            // Read back after the assignment, because the container's first instance may have just
            // changed.
            const IobsObjectPtr firstContainer = ContainerOf(axis, kDigitalIo);
            const std::vector<IobsObjectPtr> first =
                ReadReferences(firstContainer, LayoutAttribute::InstanceList, 1);
            // The first instance's width stands for the others: two instances with a first width
            // of 3 give a total of 6.
            const ULONG width = first.empty() ? 0 : ReadU32(first[0], kDigitalIoWidth).value_or(0);
            axis->SetU32(kDigitalIoTotal, held ? width * held : 0);
        }
    }
    return 0;
}
