// Fixture of the tests of the settings tree: a controller whose current settings set holds its axes,
// each a container (plug-in board) or an axis object (software controller) of settings objects, and
// the items made over them as the registry makes them, each with its own interface as its owner.
#pragma once

#include "core/item_types.h"
#include "tree/logical_device.h"
#include "tree/testing/device_fixture.h"
#include "tree/testing/menu_listing.h"

#include <string>
#include <vector>

namespace tree_fixture {

inline constexpr GUID kADCSettingsClass = GuidFromText("{77741E9E-A40B-45AD-AA86-0056B8B00342}");
inline constexpr GUID kControlLoopClass = GuidFromText("{775178D5-AF4C-4AC3-8E01-366320DC65F8}");
inline constexpr GUID kTrajectoryClass = GuidFromText("{17536536-6DCD-4D66-A747-4AF32E916F65}");
inline constexpr GUID kFamily1000Axis = GuidFromText("{3057D1BB-8FCA-43F1-BF61-8A955FD25279}");
inline constexpr GUID kDriveDeviceClass = GuidFromText("{DDBDFA13-FB07-45CE-A0F1-933E36FB0C23}");

class SettingsFixture : public DeviceFixture {
protected:
    // A node of the settings set's list and the settings objects it contains.
    struct StoredNode {
        GUID node;
        std::vector<GUID> settings;
    };

    // The device's current settings set gets one node of the class per entry, named after its place,
    // holding one settings object of each class, numbered by the attribute.
    std::vector<StoredNode> FillSettingsSet(const GUID& nodeClass,
                                            std::vector<std::pair<ULONG, std::string>> nodeValues,
                                            const std::vector<std::pair<GUID, ULONG>>& settings, int count) {
        const GUID set = local.GetObject(deviceId).GetReference(StoreAttribute::CurrentSettings).GetID();
        store::Builder builder;
        std::vector<StoredNode> nodes;
        std::vector<GUID> list;
        for (int i = 1; i <= count; ++i) {
            std::vector<std::pair<ULONG, std::string>> values = nodeValues;
            values.push_back({StoreAttribute::Name, "Node " + std::to_string(i)});
            StoredNode node{builder.Add(nodeClass, values), {}};
            builder.Link(set, node.node);
            for (const auto& [cls, numberAttribute] : settings) {
                node.settings.push_back(
                    builder.Add(cls, {{StoreAttribute::Name, "Settings " + std::to_string(i)},
                                      {numberAttribute, std::to_string(i)}}));
                builder.Link(node.node, node.settings.back());
            }
            list.push_back(node.node);
            nodes.push_back(node);
        }
        builder.References(set, StoreAttribute::AxisObjects, list);
        EXPECT_EQ(builder.Commit(), S_OK);
        return nodes;
    }
    // An item of class T whose owner is its own interface, as a settings set's item has its node's.
    template <class T> T* OwnedItem(const CBVIM& record) {
        T* item = NewItem<T>(record);
        if (item)
            item->SetBoundObject(static_cast<IobItemUI3*>(item));
        return item;
    }
    // The settings set's item of the device, bound by the device's listing of its children.
    CLogicalDevice* SettingsSetOf(CMotionDevice* device) {
        CBVIM record;
        record.guidObject = local.GetObject(deviceId).GetReference(StoreAttribute::CurrentSettings).GetID();
        record.guidType = ItemType::SettingsSet;
        record.lKind = 1;
        CLogicalDevice* settingsSet = OwnedItem<CLogicalDevice>(record);
        IEnumBVIM* children = nullptr;
        device->EnumChildren(&children);
        if (children)
            children->Release();
        return settingsSet;
    }
    // The host calls at a position, as (message, wParam) pairs; those the device's own operations send
    // its views are left out.
    std::vector<std::pair<UINT, WPARAM>> Messages(int position) const {
        std::vector<std::pair<UINT, WPARAM>> messages;
        for (const testing_support::HostCall& call : host.CallsAt(position))
            if (call.objectId != deviceId)
                messages.push_back({call.message, call.wParam});
        return messages;
    }
};

} // namespace tree_fixture
