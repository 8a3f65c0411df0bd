// The twenty-one settings pages as data: for each page the dialog it hosts, its template, tab title,
// help topic, settings type, the dialog operation that takes the item's number, the store classes it
// watches, and the variants of its window behaviour. The page classes (pages/settings_pages.h) and
// their tests are made from these rows.
#pragma once

#include "pages/settings_page_ids.h"

#include <windows.h>
#include <AxivaneConfig.h>

#include <array>
#include <span>
#include <string>

// The dialog operation that SetIndexNumber calls with the page's number.
enum class NumberSetter { IndexNumber, ResourceNumber, AxisNumber, NoSetter };

// How the page follows a board ID change when it is shown again: with the new board ID and the number
// again, with the board ID only, not at all, or with the board ID and then its help topic (which the
// page sets only when it is shown).
enum class ShowForm { BoardAndNumber, BoardOnly, None, BoardThenTopic };

// The order in which the dialog's separator lines are recorded: Default records the third, second and
// first declared line; FindReference the first, third and second, and connects the observer before.
// Every page, the Center page among them, resizes alike: a scroll position follows its bar only while
// the dialog is scrolled, so that a bar shown again never stands away from where the dialog is.
enum class PageLayout { Default, FindReference };

// The typed operations of the page's dialog class.
struct SettingsDialogOperations {
    CAxvSettingsDlg* (*create)();
    // The number setter; null when the page hands its number to no dialog operation.
    void (*setNumber)(CAxvSettingsDlg* dialog, ULONG number);
    // Apply, with the to-all-axes flag where the dialog takes one.
    void (*apply)(CAxvSettingsDlg* dialog, ULONG toAllAxes);
    bool applyTakesFlag;
};

struct SettingsPageRow {
    SettingsPage page;
    const char* pageClass;
    const char* dialogClass;
    UINT templateId;
    UINT titleId;
    const std::string* topic; // null: no help topic
    ULONG settingsType;
    NumberSetter setter;
    std::span<const GUID> ownClasses;
    // SetAxisNumber with the item's sub-id at creation, and the item's settings number for
    // SetIndexNumber; else SetIndexNumber takes the sub-id.
    bool axisNumberAtCreation;
    bool recordsWindow;
    bool answersSettingsName;
    ShowForm show;
    PageLayout layout;
    SIZE content;
    // The page size starts as the content size; else it is set when a scroll bar is shown.
    bool pageSizeFromContent;
    // A name change of the settings also reloads the dialog.
    bool refreshesOnNameChange;
    SettingsDialogOperations dialog;
};

const std::array<SettingsPageRow, kSettingsPageCount>& SettingsPages();
const SettingsPageRow& SettingsPageRowOf(SettingsPage page);
