// The rows of the settings page table (pages/settings_page_table.h), each the page of one class.
#pragma once

#include <cstddef>

// The rows, in the order of the table.
enum class SettingsPage {
    ADC,
    AxisConfiguration,
    BreakpointAndTrigger,
    Center,
    ControlLoop,
    DigitalIO,
    Encoder,
    ForwardLimit,
    Gearing,
    Home,
    IOMapping,
    Index,
    Miscellaneous,
    MotionIO,
    PWM,
    ReverseLimit,
    Stepper,
    SinusoidalCommutation,
    Filter,
    MoveConstraints,
    TrajectorySettings,
};
inline constexpr size_t kSettingsPageCount = 21;
