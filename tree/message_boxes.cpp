/*
 * Every box loads its two texts anew through LoadMessageText, and ShowInfoMessage is AskQuestion
 * with the answer dropped.
 */
#include "tree/message_boxes.h"

#include "framework/module_handles.h"

#include <algorithm>
#include <vector>

std::string LoadMessageText(UINT id, int size) {
    // Zero-filled and at least one byte long, so a missing text reads as an empty string.
    std::vector<char> text(static_cast<size_t>(std::max(size, 1)), '\0');
    LoadStringA(obModuleHandles().resourceInstance, id, text.data(), static_cast<int>(text.size()));
    return text.data();
}

void ShowInfoMessage(UINT textId, UINT captionId) {
    AskQuestion(textId, captionId, MB_ICONINFORMATION);
}

int AskQuestion(UINT textId, UINT captionId, UINT style) {
    return MessageBoxA(nullptr, LoadMessageText(textId).c_str(), LoadMessageText(captionId).c_str(), style);
}
