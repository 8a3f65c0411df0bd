// Dialog templates (RT_DIALOG) in both of the platform's layouts, DLGTEMPLATE and DLGTEMPLATEEX, read
// into their parts and written again (as DLGTEMPLATEEX): the dialog with its font, and its items, each
// with its class (a system class atom gives its name), its text or the resource id that stands for its
// text, and its place in dialog units. The reader takes nothing of the bytes on trust.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace standin {

struct DialogItem {
    DWORD helpId = 0;
    DWORD exStyle = 0;
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
    std::u16string className; // "Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox" for the atoms
    std::u16string text;
    WORD textId = 0; // the resource id written in place of a text (an icon's), or 0
    std::vector<BYTE> creationData;
};

struct DialogTemplate {
    bool extended = false;
    DWORD helpId = 0;
    DWORD exStyle = 0;
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::u16string menu;
    WORD menuId = 0;
    std::u16string className;
    std::u16string caption;
    // With DS_SETFONT.
    WORD pointSize = 0;
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charset = 0;
    std::u16string face;
    std::vector<DialogItem> items;
};

// The template of the bytes; nothing when they end before the template does or hold no template.
std::optional<DialogTemplate> ReadDialogTemplate(const BYTE* bytes, size_t size);
// The template as DLGTEMPLATEEX bytes, aligned as the platform reads them.
std::vector<BYTE> WriteDialogTemplate(const DialogTemplate& dialog);

// UTF-16 texts as the stand-in's ANSI texts (UTF-8), and back.
std::string Narrow(const std::u16string& text);
std::u16string Widen(const std::string& text);

} // namespace standin
