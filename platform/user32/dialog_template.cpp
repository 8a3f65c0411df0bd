// Reads and writes dialog templates. A DLGTEMPLATEEX begins with the version 1 and the signature 0xFFFF;
// a DLGTEMPLATE with its style. Then come the menu, the class and the caption (each 0, 0xFFFF and a
// number, or a text ending in a zero word), with DS_SETFONT the font, and the items, each aligned to a
// 32-bit word.
#include <standin/dialog_template.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr DWORD kSetFont = 0x40L; // DS_SETFONT
constexpr WORD kExtendedSignature = 0xFFFF;
// The order is the order of the class atoms, for ClassOf takes atom - kFirstAtom as the index:
// 0x0080 is Button, 0x0082 Static, 0x0085 ComboBox.
constexpr const char16_t* kAtomClasses[] = {u"Button",  u"Edit",      u"Static",
                                            u"ListBox", u"ScrollBar", u"ComboBox"};
constexpr WORD kFirstAtom = 0x0080;

// Failure is sticky: after a read that does not fit, the reads that follow yield zeros or nothing
// and stay in place. The caller can therefore read straight through and ask Ok() once at the end.
// The bytes are borrowed and must outlive the reader.
class Reader {
public:
    Reader(const BYTE* bytes, size_t size) : bytes_(bytes), size_(size) {}

    bool Ok() const { return ok_; }

    template <typename T> T Read() {
        T value{};
        // Written as a subtraction so that it cannot overflow; it relies on offset_ never passing
        // size_.
        if (!ok_ || size_ - offset_ < sizeof value) {
            ok_ = false;
            return value;
        }
        // Copied rather than cast, since a field may lie at an address that does not suit its
        // type.
        std::memcpy(&value, bytes_ + offset_, sizeof value);
        offset_ += sizeof value;
        return value;
    }

    // Puts the offset back but not ok_: peeking where no whole word is left fails the reader like
    // any other read.
    WORD Peek() {
        const size_t at = offset_;
        const WORD value = Read<WORD>();
        offset_ = at;
        return value;
    }

    // The ending zero is consumed but not returned. A text that runs off the end stops as well,
    // because a failed Read gives 0.
    std::u16string Text() {
        std::u16string text;
        while (ok_) {
            const WORD c = Read<WORD>();
            if (c == 0)
                break;
            text.push_back(static_cast<char16_t>(c));
        }
        return text;
    }

    // A text, or 0xFFFF and the number that stands for it.
    std::u16string TextOrId(WORD& id) {
        // For a plain text the id is left as the caller set it, so callers start it at 0 to tell
        // the two cases apart.
        if (Peek() == 0xFFFF) {
            Read<WORD>();
            id = Read<WORD>();
            return {};
        }
        return Text();
    }

    std::vector<BYTE> Bytes(size_t count) {
        if (!ok_ || size_ - offset_ < count) {
            ok_ = false;
            return {};
        }
        std::vector<BYTE> bytes(bytes_ + offset_, bytes_ + offset_ + count);
        offset_ += count;
        return bytes;
    }

    // Rounds up to a multiple of 4 counted from the template's start: 5 becomes 8, 8 stays 8. The
    // cap at size_ keeps the subtractions in Read and Bytes from wrapping.
    void Align() { offset_ = std::min(size_, (offset_ + 3) & ~size_t{3}); }

private:
    const BYTE* bytes_;
    size_t size_;
    size_t offset_ = 0;
    bool ok_ = true;
};

class Writer {
public:
    // The type decides how many bytes are laid down, so callers name it outright: Write<WORD> for
    // two, Write<DWORD> for four.
    template <typename T> void Write(T value) {
        const BYTE* at = reinterpret_cast<const BYTE*>(&value);
        bytes_.insert(bytes_.end(), at, at + sizeof value);
    }

    void Text(const std::u16string& text) {
        for (char16_t c : text)
            Write<WORD>(c);
        Write<WORD>(0);
    }

    // A nonzero id wins over the text. With id 0 and an empty text, one zero word is written,
    // which reads back as no text and no id.
    void TextOrId(const std::u16string& text, WORD id) {
        if (id) {
            Write<WORD>(0xFFFF);
            Write<WORD>(id);
        } else
            Text(text);
    }

    // The padding bytes are zeros, as resize fills what it adds.
    void Align() { bytes_.resize((bytes_.size() + 3) & ~size_t{3}); }

    // Moves the bytes out, so it must be the last call on the writer.
    std::vector<BYTE> Take() { return std::move(bytes_); }
    std::vector<BYTE>& Bytes() { return bytes_; }

private:
    std::vector<BYTE> bytes_;
};

// A class of an item: an atom of a system class, or a text.
std::u16string ClassOf(Reader& reader) {
    WORD atom = 0;
    std::u16string name = reader.TextOrId(atom);
    // With a text the atom is still 0, below the range, and the text is returned. A number outside
    // the table gives an empty name.
    if (atom >= kFirstAtom && atom < kFirstAtom + std::size(kAtomClasses))
        return kAtomClasses[atom - kFirstAtom];
    return name;
}

} // namespace

namespace standin {

std::optional<DialogTemplate> ReadDialogTemplate(const BYTE* bytes, size_t size) {
    Reader reader(bytes, size);
    DialogTemplate dialog;
    WORD count = 0;
    // Fewer than 4 bytes go to the other branch, where the first DWORD does not fit and the result
    // is nullopt.
    if (size >= 4 && reader.Peek() == 1) {
        reader.Read<WORD>();
        if (reader.Read<WORD>() != kExtendedSignature)
            return std::nullopt;
        dialog.extended = true;
        dialog.helpId = reader.Read<DWORD>();
        dialog.exStyle = reader.Read<DWORD>();
        dialog.style = reader.Read<DWORD>();
    } else {
        // The older form has the two styles in the opposite order to the extended one.
        dialog.style = reader.Read<DWORD>();
        dialog.exStyle = reader.Read<DWORD>();
    }
    count = reader.Read<WORD>();
    dialog.x = reader.Read<short>();
    dialog.y = reader.Read<short>();
    dialog.cx = reader.Read<short>();
    dialog.cy = reader.Read<short>();
    dialog.menu = reader.TextOrId(dialog.menuId);
    // Read to keep the position right and then dropped: a class given by number leaves className
    // empty.
    WORD classAtom = 0;
    dialog.className = reader.TextOrId(classAtom);
    dialog.caption = reader.Text();
    if (dialog.style & kSetFont) {
        dialog.pointSize = reader.Read<WORD>();
        // The older form has just the size and the face here; the other three keep the values a
        // DialogTemplate starts with.
        if (dialog.extended) {
            dialog.weight = reader.Read<WORD>();
            dialog.italic = reader.Read<BYTE>();
            dialog.charset = reader.Read<BYTE>();
        }
        dialog.face = reader.Text();
    }
    // Asking Ok() each time stops a cut template at its first broken item instead of running on to
    // the count it claims.
    for (WORD i = 0; i < count && reader.Ok(); ++i) {
        reader.Align();
        DialogItem item;
        if (dialog.extended) {
            item.helpId = reader.Read<DWORD>();
            item.exStyle = reader.Read<DWORD>();
            item.style = reader.Read<DWORD>();
        } else {
            item.style = reader.Read<DWORD>();
            item.exStyle = reader.Read<DWORD>();
        }
        item.x = reader.Read<short>();
        item.y = reader.Read<short>();
        item.cx = reader.Read<short>();
        item.cy = reader.Read<short>();
        // A 16-bit id is widened without its sign, so 0xFFFF stays 65535 and does not become -1.
        item.id = dialog.extended ? reader.Read<DWORD>() : reader.Read<WORD>();
        item.className = ClassOf(reader);
        item.text = reader.TextOrId(item.textId);
        const WORD extra = reader.Read<WORD>();
        if (extra) {
            if (!dialog.extended)
                reader.Align();
            item.creationData = reader.Bytes(extra);
        }
        dialog.items.push_back(std::move(item));
    }
    if (!reader.Ok())
        return std::nullopt;
    return dialog;
}

// Writes the extended form whatever dialog.extended says. Classes go out as text, so an item read
// with the atom 0x0080 is written as "Button". The count is one word, which limits a template to
// 65535 items.
std::vector<BYTE> WriteDialogTemplate(const DialogTemplate& dialog) {
    Writer writer;
    writer.Write<WORD>(1);
    writer.Write<WORD>(kExtendedSignature);
    writer.Write<DWORD>(dialog.helpId);
    writer.Write<DWORD>(dialog.exStyle);
    writer.Write<DWORD>(dialog.style);
    writer.Write<WORD>(static_cast<WORD>(dialog.items.size()));
    for (short value : {dialog.x, dialog.y, dialog.cx, dialog.cy})
        writer.Write<short>(value);
    writer.TextOrId(dialog.menu, dialog.menuId);
    writer.Text(dialog.className);
    writer.Text(dialog.caption);
    // Must be the same test as in ReadDialogTemplate, or everything after the caption would be
    // read at the wrong place.
    if (dialog.style & kSetFont) {
        writer.Write<WORD>(dialog.pointSize);
        writer.Write<WORD>(dialog.weight);
        writer.Write<BYTE>(dialog.italic);
        writer.Write<BYTE>(dialog.charset);
        writer.Text(dialog.face);
    }
    for (const DialogItem& item : dialog.items) {
        writer.Align();
        writer.Write<DWORD>(item.helpId);
        writer.Write<DWORD>(item.exStyle);
        writer.Write<DWORD>(item.style);
        for (short value : {item.x, item.y, item.cx, item.cy})
            writer.Write<short>(value);
        writer.Write<DWORD>(item.id);
        writer.Text(item.className);
        writer.TextOrId(item.text, item.textId);
        writer.Write<WORD>(static_cast<WORD>(item.creationData.size()));
        writer.Bytes().insert(writer.Bytes().end(), item.creationData.begin(), item.creationData.end());
    }
    return writer.Take();
}

std::string Narrow(const std::u16string& text) {
    std::string narrow;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A surrogate pair is joined and its second unit skipped: D83D DE00 gives 0x10000 + 0xF400
        // + 0x200 = 0x1F600. A surrogate without its partner is encoded by itself, in three bytes.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80)
            narrow.push_back(static_cast<char>(c));
        else if (c < 0x800) {
            // For example U+00FC: 0xC0 | 3 is C3, and 0x80 | 0x3C is BC.
            narrow.push_back(static_cast<char>(0xC0 | (c >> 6)));
            narrow.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            narrow.push_back(static_cast<char>(0xE0 | (c >> 12)));
            narrow.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            narrow.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            narrow.push_back(static_cast<char>(0xF0 | (c >> 18)));
            narrow.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            narrow.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            narrow.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return narrow;
}

// The reverse of Narrow. It expects well-formed UTF-8 and does not check the continuation bytes.
std::u16string Widen(const std::string& text) {
    std::u16string wide;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for
        // four.
        char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (size_t k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        // Beyond 16 bits a pair is needed: 0x1F600 less 0x10000 is 0xF600, whose upper part 0x3D
        // gives D83D and lower part 0x200 gives DE00.
        if (c >= 0x10000) {
            wide.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            wide.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else
            wide.push_back(static_cast<char16_t>(c));
    }
    return wide;
}

} // namespace standin
