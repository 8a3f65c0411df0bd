/*
 * Turns compact tables of attribute values into flat rows and writes each row through an attribute
 * path that starts at the logical device. Expansion parses the id lists of a segment, settles the
 * row order, resolves the segment's role to a reference for the class and then picks the value per
 * axis, with cells taking precedence over group values. Applying a table goes through a cache that
 * keeps each expansion for the life of the program, so table and override data must stay in place
 * and unchanged. Errors in the table text throw during expansion, before the first row of that
 * table is written.
 */
#include "upgrade/step_table.h"

#include "upgrade/attribute_path.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>

namespace {

// Both ends are inclusive; a single id has first equal to last.
struct IdRange {
    ULONG first;
    ULONG last;
};

[[noreturn]] void Malformed(const std::string& what, const char* text) {
    throw std::invalid_argument("step table: " + what + ": \"" + (text ? text : "") + "\"");
}

// "0x68C00301, 0x58C00307-0x58C00308": ids and inclusive ranges, separated by commas.
std::vector<IdRange> ParseIdList(const char* text) {
    std::vector<IdRange> ranges;
    const char* p = text;
    const char* end = text + std::strlen(text);
    auto skipSpace = [&] {
        while (p < end && std::isspace(static_cast<unsigned char>(*p)))
            ++p;
    };
    // Needs "0x" and at least one digit. The prefix is stepped over by hand because
    // std::from_chars does not accept one in base 16; it also reports a value too large for ULONG,
    // which is refused like a missing digit.
    auto number = [&] {
        skipSpace();
        if (end - p < 3 || p[0] != '0' || (p[1] != 'x' && p[1] != 'X'))
            Malformed("a hexadecimal id is expected", text);
        ULONG value = 0;
        auto [next, error] = std::from_chars(p + 2, end, value, 16);
        if (error != std::errc())
            Malformed("a hexadecimal id is expected", text);
        p = next;
        return value;
    };
    // "0x68C00301, 0x58C00307-0x58C00308" yields {0x68C00301, 0x68C00301} and {0x58C00307,
    // 0x58C00308}. After a comma another id must follow, so a trailing comma or an empty list is
    // refused.
    while (true) {
        IdRange range{number(), 0};
        skipSpace();
        range.last = range.first;
        if (p < end && *p == '-') {
            ++p;
            range.last = number();
            skipSpace();
        }
        // The upper 16 bits must agree, so that counting through the range changes the attribute
        // number only. Short numbers such as 0x300-0x309 pass because both upper halves are 0.
        if (range.last < range.first || (range.first >> 16) != (range.last >> 16))
            Malformed("a range runs backwards or across value types", text);
        ranges.push_back(range);
        if (p == end)
            return ranges;
        if (*p != ',')
            Malformed("a comma is expected", text);
        ++p;
    }
}

// The top byte of the id carries the value type; 0x58, 0x5A and every other byte not named here
// are written as U32.
ULONG LeafCodeOf(ULONG attributeId) {
    switch (attributeId >> 24) {
    case 0x68:
        return kSetF64Text;
    case 0xB8:
        return kSetStringText;
    case 0xE2:
        return kSetU32ArrayText;
    default:
        return kSetU32Text;
    }
}

// The ids of a segment with their value texts, by attribute number.
using SegmentValues = std::map<ULONG, std::pair<ULONG, const char*>>;

// The key is the low 16 bits, so 0x58C00002 and 0x68C00002 collide within one segment and are
// refused, even if both take the same value.
SegmentValues CollectValues(const StepTableSegment& segment) {
    SegmentValues values;
    for (const StepTableValues& group : segment.values)
        for (const IdRange& range : ParseIdList(group.attributeIds))
            for (ULONG id = range.first; id <= range.last; ++id)
                if (!values.emplace(id & 0xFFFF, std::pair{id, group.value}).second)
                    Malformed("an attribute number takes two values", group.attributeIds);
    return values;
}

// Without an order the map supplies ascending attribute numbers, whatever the type bytes are.
std::vector<ULONG> RowOrder(const StepTableSegment& segment, const SegmentValues& values) {
    std::vector<ULONG> order;
    if (!segment.order) {
        for (const auto& entry : values)
            order.push_back(entry.first);
        return order;
    }
    for (const IdRange& range : ParseIdList(segment.order))
        for (ULONG id = range.first; id <= range.last; ++id)
            order.push_back(id & 0xFFFF);
    std::vector<ULONG> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    // No duplicates, equal size and every number known together prove that the order is a
    // permutation of the segment. For values 1 and 2, the order "1, 3" passes the first two tests
    // and fails only the third.
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end() || sorted.size() != values.size() ||
        !std::all_of(sorted.begin(), sorted.end(), [&](ULONG number) { return values.count(number) != 0; }))
        Malformed("the order does not name every attribute of the segment once", segment.order);
    return order;
}

// An empty result means that the class has no such role, and the segment is dropped; 0 for the
// device means that there is no reference to follow.
std::optional<ULONG> SegmentReference(const StepTableSegment& segment, const GUID& cls) {
    switch (segment.path) {
    case RowPath::Device:
        return 0;
    case RowPath::Referenced:
    case RowPath::ContainerInstance:
        return OldLayoutContainerReference(cls, segment.role);
    case RowPath::AxisSettings:
        return AxisSettingsReference(segment.role);
    }
    return std::nullopt;
}

// The role has to match as well, since the same attribute id can occur in the settings of several
// roles. If several cells match, the last one wins.
const char* CellValue(std::span<const StepTableCell> cells, const StepTableSegment& segment, ULONG axis,
                      ULONG attributeId) {
    const StepTableCell* found = nullptr;
    for (const StepTableCell& cell : cells)
        if (cell.attributeId == attributeId && cell.axis == axis && cell.role == segment.role)
            found = &cell;
    return found ? found->value : nullptr;
}

} // namespace

std::vector<StepTableRow> ExpandStepTable(const StepTable& table, const GUID& cls,
                                          std::span<const StepTableCell> overrides, ULONG axisLimit) {
    std::vector<StepTableRow> rows;
    for (const StepTableBlock& block : table.blocks) {
        // A block {0, 4} under a limit of 2 runs over axes 0 and 1; a block that starts at or
        // beyond the limit yields nothing.
        const ULONG axisEnd = std::min(block.firstAxis + block.axisCount, axisLimit);
        for (ULONG axis = block.firstAxis; axis < axisEnd; ++axis)
            for (const StepTableSegment& segment : block.segments) {
                // Parsed before the role is resolved, so a malformed segment throws even for a
                // class that would leave it out.
                const SegmentValues values = CollectValues(segment);
                const std::vector<ULONG> order = RowOrder(segment, values);
                const std::optional<ULONG> reference = SegmentReference(segment, cls);
                if (!reference)
                    continue;
                for (ULONG number : order) {
                    const auto& [attributeId, value] = values.at(number);
                    // The override is asked first, then the table's own cell, then the group
                    // value. A cell replaces the value of an existing row; it cannot add a row.
                    const char* cell = CellValue(overrides, segment, axis, attributeId);
                    if (!cell)
                        cell = CellValue(table.cells, segment, axis, attributeId);
                    rows.push_back({segment.path, *reference, axis, attributeId,
                                    segment.leafCode ? segment.leafCode : LeafCodeOf(attributeId),
                                    cell ? cell : value});
                }
            }
    }
    return rows;
}

HRESULT ApplyStepTableRow(IobsObject* logicalDevice, const StepTableRow& row) {
    // The paths below keep only a pointer to this text, so it has to live until the write returns.
    const std::string index = std::to_string(row.axis);
    const AttrPathStep setting{row.attributeId, row.leafCode, row.value};
    switch (row.path) {
    case RowPath::Device:
        return SetAttributeByPath(logicalDevice, &setting, 1);
    case RowPath::Referenced: {
        const AttrPathStep path[] = {{row.reference, kFollowReference, ""}, setting};
        return SetAttributeByPath(logicalDevice, path, 2);
    }
    case RowPath::ContainerInstance: {
        // Container first, then the axis as position in its instance list; AxisSettings goes the
        // other way round, first the axis object and then its reference.
        const AttrPathStep path[] = {{row.reference, kFollowReference, ""},
                                     {LayoutAttribute::InstanceList, kTakeListElement, index.c_str()},
                                     setting};
        return SetAttributeByPath(logicalDevice, path, 3);
    }
    case RowPath::AxisSettings: {
        const AttrPathStep path[] = {{StoreAttribute::AxisObjects, kTakeListElement, index.c_str()},
                                     {row.reference, kFollowReference, ""},
                                     setting};
        return SetAttributeByPath(logicalDevice, path, 3);
    }
    }
    // Reached only by a path value outside the enumeration.
    return E_INVALIDARG;
}

namespace {

// The tables are constant, so each expansion is made once.
const std::vector<StepTableRow>& ExpandedOnce(const StepTable& table, const GUID& cls,
                                              std::span<const StepTableCell> overrides, ULONG axisLimit) {
    using Key = std::tuple<const void*, std::string, const void*, ULONG>;
    // A std::map keeps its elements in place when others are added, so references handed out
    // earlier remain valid.
    static std::map<Key, std::vector<StepTableRow>> expansions;
    // Blocks and overrides are identified by address, not by content, while the class id is
    // compared by its bytes. One table used for two classes therefore gets two expansions.
    const Key key{table.blocks.data(), std::string(reinterpret_cast<const char*>(&cls), sizeof cls),
                  overrides.data(), axisLimit};
    auto found = expansions.find(key);
    // If the expansion throws, nothing is stored, and the next call tries again.
    if (found == expansions.end())
        found = expansions.emplace(key, ExpandStepTable(table, cls, overrides, axisLimit)).first;
    return found->second;
}

} // namespace

void ApplyStepTable(IobsObject* logicalDevice, const StepTable& table, const GUID& cls,
                    std::span<const StepTableCell> overrides, ULONG axisLimit) {
    for (const StepTableRow& row : ExpandedOnce(table, cls, overrides, axisLimit))
        ApplyStepTableRow(logicalDevice, row);
}
