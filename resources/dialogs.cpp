// The module's dialog templates (US English), from which the configuration-dialog library builds the
// dialogs that the pages host. A settings template carries, from the top: the settings-name edit box,
// a separator line, the kind of settings and a description, a second line, a labelled edit box per
// settings value, and a last line at the bottom. The templates of the device operations join them
// (resources/operation_dialogs.h). Sizes and positions are in pixels.
#include "resources/operation_dialogs.h"

#include <AxivaneConfig.h>
#include <standin/dialog_resources.h>

#include <array>
#include <utility>

namespace {

// Every settings control starts this far from the left edge, and the lines and the two text rows
// stop as far from the right: in a template 500 wide they run from 15 to 485.
constexpr int kMargin = 15;
// The id of a control no one addresses: -1 as a template's 16-bit control id keeps it.
constexpr int kUnnamed = 0xFFFF;
// WS_CHILD lets a page host the dialog inside itself, and DS_CONTROL lets the Tab key move between
// the dialog's controls and those of its parent.
constexpr DWORD kSettingsStyle = DS_CONTROL | WS_CHILD | WS_VISIBLE;

// A settings template: its id, its size, what its kind and description lines say and the labels of
// its two values.
struct SettingsTemplate {
    UINT id;
    // The rows stand at fixed positions and only the last line follows the height, so a height
    // above 154 is needed to keep that line below the second value's edit box, which ends at 144.
    // The values' edit boxes end at 275, which a width of 290 or more keeps inside the right
    // margin.
    SIZE size;
    const char* kind;
    const char* description;
    const char* firstValue;
    const char* secondValue;
};

// A row has the same index here, in kSettingsControls and in kSettingsDialogs. Adding a row is
// enough for a new settings template, because the count and both other tables are derived from
// this one.
constexpr SettingsTemplate kSettingsTemplates[] = {
    {377,
     {500, 305},
     "Axis Configuration",
     "How the axis is driven and fed back.",
     "Feedback type",
     "Counts per revolution"},
    {379,
     {535, 400},
     "Motion I/O",
     "The limit and inhibit inputs of the axis.",
     "Limit polarity",
     "Inhibit enabled"},
    {382,
     {510, 500},
     "Control Loop Settings",
     "The gains of the axis's control loop.",
     "Proportional gain",
     "Integral gain"},
    {388,
     {335, 350},
     "Miscellaneous",
     "Further output settings of the control loop.",
     "Torque limit",
     "Output mode"},
    {390,
     {520, 200},
     "Move Constraints",
     "The limits of every move of the axis.",
     "Velocity",
     "Acceleration"},
    {396,
     {425, 410},
     "Digital I/O Settings",
     "The digital lines of the axis.",
     "Line direction",
     "Line polarity"},
    {398, {360, 240}, "Gearing Settings", "How the axis follows its master.", "Gear ratio", "Master axis"},
    {400,
     {305, 305},
     "Encoder Settings",
     "The encoder input of the axis.",
     "Encoder filter",
     "Counts per line"},
    {402, {300, 190}, "ADC Settings", "The analog input of the axis.", "Input range", "Filter cutoff"},
    {404, {425, 180}, "PWM Settings", "The pulse-width modulated output.", "PWM frequency", "Duty cycle"},
    {420, {390, 380}, "Home", "How the axis finds its home.", "Home search direction", "Home velocity"},
    {421, {390, 440}, "Index", "How the axis finds its index.", "Index search direction", "Index velocity"},
    {425,
     {390, 380},
     "Forward Limit",
     "How the axis finds its forward limit.",
     "Forward limit enabled",
     "Forward limit velocity"},
    {427,
     {385, 390},
     "Reverse Limit",
     "How the axis finds its reverse limit.",
     "Reverse limit enabled",
     "Reverse limit velocity"},
    {429, {385, 390}, "Center", "How the axis finds its center.", "Center enabled", "Center velocity"},
    {447,
     {500, 390},
     "Sinusoidal Commutation",
     "The commutation of a sinusoidal drive.",
     "Commutation mode",
     "Electrical cycles"},
    {451,
     {440, 420},
     "Filter Settings",
     "The static friction and the filters of the loop.",
     "Static friction",
     "Filter frequency"},
    {453,
     {480, 220},
     "Breakpoint and Trigger",
     "Breakpoints and high-speed capture.",
     "Breakpoint mode",
     "Trigger source"},
    {481, {390, 440}, "Trajectory Settings", "The profile of the axis's moves.", "Profile type", "Jerk"},
    {482,
     {350, 255},
     "Stepper Settings",
     "The stepping of a stepper drive.",
     "Step mode",
     "Steps per revolution"},
    {485,
     {580, 435},
     "IO Mapping",
     "The lines the axis's drive is mapped to.",
     "Mapped input",
     "Mapped output"},
};
constexpr size_t kSettingsTemplateCount = std::size(kSettingsTemplates);
// Must equal the number of controls that SettingsControls lists. An eleventh would not compile;
// with fewer, the rest of the array would be filled with empty controls that the dialog still
// counts.
constexpr size_t kSettingsControlCount = 10;

// A separator one pixel high, given by its left, top, right and bottom edges: Line(38, 500) is
// {15, 38, 485, 39}.
constexpr RECT Line(int top, int width) {
    return {kMargin, top, width - kMargin, top + 1};
}

// Rectangles hold edges, not sizes: the name box, from 15 to 215 across and 10 to 30 down, is 200
// by 20. A value's label spans 15 to 165 and its edit box 175 to 275; the box starts 2 pixels
// higher and ends 2 lower, which centres the label on it. The second value repeats the first 30
// pixels lower.
constexpr std::array<standin::DialogControl, kSettingsControlCount>
SettingsControls(const SettingsTemplate& t) {
    const int width = t.size.cx;
    return {{
        {IDC_AXV_SETTINGS_NAME,
         "Edit",
         "",
         ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE,
         0,
         {kMargin, 10, kMargin + 200, 30}},
        {IDC_AXV_LINE_1, "Static", "", SS_ETCHEDHORZ | WS_VISIBLE, 0, Line(38, width)},
        {kUnnamed, "Static", t.kind, SS_LEFT | WS_VISIBLE, 0, {kMargin, 44, width - kMargin, 60}},
        {kUnnamed, "Static", t.description, SS_LEFT | WS_VISIBLE, 0, {kMargin, 62, width - kMargin, 78}},
        {IDC_AXV_LINE_2, "Static", "", SS_ETCHEDHORZ | WS_VISIBLE, 0, Line(84, width)},
        {kUnnamed, "Static", t.firstValue, SS_LEFT | WS_VISIBLE, 0, {kMargin, 96, kMargin + 150, 112}},
        {IDC_AXV_VALUE_1,
         "Edit",
         "",
         ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE,
         0,
         {kMargin + 160, 94, kMargin + 260, 114}},
        {kUnnamed, "Static", t.secondValue, SS_LEFT | WS_VISIBLE, 0, {kMargin, 126, kMargin + 150, 142}},
        {IDC_AXV_VALUE_2,
         "Edit",
         "",
         ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE,
         0,
         {kMargin + 160, 124, kMargin + 260, 144}},
        {IDC_AXV_LINE_3, "Static", "", SS_ETCHEDHORZ | WS_VISIBLE, 0, Line(t.size.cy - 10, width)},
    }};
}

// Calls SettingsControls once per index. The array's type and length are deduced from the results,
// so the table needs at least one row.
template <size_t... i> constexpr auto AllSettingsControls(std::index_sequence<i...>) {
    return std::array{SettingsControls(kSettingsTemplates[i])...};
}
// The dialogs below keep pointers into this array, so it has to be a named object with static
// storage, defined before them.
constexpr auto kSettingsControls = AllSettingsControls(std::make_index_sequence<kSettingsTemplateCount>());

template <size_t... i> constexpr auto AllSettingsDialogs(std::index_sequence<i...>) {
    return std::array{standin::DialogTemplate{kSettingsTemplates[i].id, "", kSettingsStyle, 0,
                                              kSettingsTemplates[i].size, kSettingsControls[i].data(),
                                              kSettingsControls[i].size()}...};
}
constexpr auto kSettingsDialogs = AllSettingsDialogs(std::make_index_sequence<kSettingsTemplateCount>());

// The settings templates, then the device operations' templates.
template <size_t First, size_t Second>
constexpr std::array<standin::DialogTemplate, First + Second>
Joined(const std::array<standin::DialogTemplate, First>& first,
       const standin::DialogTemplate (&second)[Second]) {
    std::array<standin::DialogTemplate, First + Second> joined{};
    for (size_t i = 0; i < First; ++i)
        joined[i] = first[i];
    // The second table starts right after the first: with twenty-one settings templates, second[0]
    // lands in joined[21].
    for (size_t i = 0; i < Second; ++i)
        joined[First + i] = second[i];
    // The copied templates still point at the controls of their source tables, so those must live
    // as long as the result.
    return joined;
}
constexpr auto kDialogs = Joined(kSettingsDialogs, operation_dialogs::kOperationDialogTemplates);

} // namespace

BV_DIALOG_RESOURCES(kDialogs.data(), kDialogs.size(), nullptr, 0);
