// The message boxes of the device operations: texts and captions from the module's string table, no
// owner window.
#pragma once

#include <windows.h>

#include <string>

// The captions of the device operations' message boxes.
inline constexpr UINT kCaptionError = 57;    // "Axivane Configuration Error"
inline constexpr UINT kCaptionQuestion = 64; // "Axivane Configuration Question"
inline constexpr UINT kCaptionMessage = 71;  // "Axivane Configuration Message"

// The report of a "Copy settings from..." that did not copy, from the device or its settings set.
inline constexpr UINT kCopyFailed = 612;

// The size of the buffers of message texts.
inline constexpr int kMessageTextSize = 256;

// A text of the module's string table, cut to fit the buffer's size (terminator included); empty when
// there is none.
std::string LoadMessageText(UINT id, int size = kMessageTextSize);
// An information box.
void ShowInfoMessage(UINT textId, UINT captionId);
// A question in the given style (MB_ flags); answers the button pressed (IDYES, IDNO, IDCANCEL, ...).
int AskQuestion(UINT textId, UINT captionId, UINT style);
