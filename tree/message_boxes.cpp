#include "tree/message_boxes.h"

#include "framework/module_handles.h"

namespace {
constexpr int kMessageTextSize = 256;
} // namespace

std::string LoadMessageText(UINT id) {
    char text[kMessageTextSize] = {};
    LoadStringA(obModuleHandles().resourceInstance, id, text, kMessageTextSize);
    return text;
}

void ShowInfoMessage(UINT textId, UINT captionId) {
    AskQuestion(textId, captionId, MB_ICONINFORMATION);
}

int AskQuestion(UINT textId, UINT captionId, UINT style) {
    return MessageBoxA(nullptr, LoadMessageText(textId).c_str(), LoadMessageText(captionId).c_str(), style);
}
