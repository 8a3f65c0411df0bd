// DrawText: text laid out in a rectangle with the DC's font, in lines (broken at line ends, and at
// spaces with DT_WORDBREAK), aligned across and, for a single line, down; '&' marks the next character
// as a prefix unless DT_NOPREFIX ("&&" is an ampersand), and the prefix is not underlined.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Line {
    std::wstring text;
    int width;
};

int Width(HDC hdc, const std::wstring& text) {
    SIZE size{0, 0};
    GetTextExtentPoint32W(hdc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

std::wstring WithoutPrefixes(const std::wstring& text) {
    std::wstring result;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size())
            ++i;
        else if (text[i] == L'&')
            continue;
        result += text[i];
    }
    return result;
}

// The paragraphs between line ends ("\r\n", "\n" or "\r").
std::vector<std::wstring> Paragraphs(const std::wstring& text) {
    std::vector<std::wstring> paragraphs(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' || text[i] == L'\n') {
            if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
                ++i;
            paragraphs.emplace_back();
        } else {
            paragraphs.back() += text[i];
        }
    }
    return paragraphs;
}

// Words go on a line while it fits; a word wider than the rectangle has a line of its own.
void BreakAtSpaces(HDC hdc, const std::wstring& paragraph, int width, std::vector<Line>& lines) {
    std::wstring line;
    size_t at = 0;
    do {
        size_t end = paragraph.find(L' ', at);
        if (end == std::wstring::npos)
            end = paragraph.size();
        const std::wstring word = paragraph.substr(at, end - at);
        const std::wstring longer = line.empty() ? word : line + L' ' + word;
        if (!line.empty() && Width(hdc, longer) > width) {
            lines.push_back({line, Width(hdc, line)});
            line = word;
        } else {
            line = longer;
        }
        at = end + 1;
    } while (at <= paragraph.size());
    lines.push_back({line, Width(hdc, line)});
}

// The line cut short to fit with "..." after it.
void EndWithEllipsis(HDC hdc, Line& line, int width) {
    if (line.width <= width)
        return;
    std::wstring text = line.text;
    while (!text.empty() && Width(hdc, text + L"...") > width)
        text.pop_back();
    line.text = text + L"...";
    line.width = Width(hdc, line.text);
}

std::vector<Line> LayOut(HDC hdc, const std::wstring& text, int width, UINT format) {
    std::vector<Line> lines;
    const std::wstring shown = (format & DT_NOPREFIX) ? text : WithoutPrefixes(text);
    if (format & DT_SINGLELINE) {
        std::wstring single = shown;
        std::replace_if(
            single.begin(), single.end(), [](wchar_t c) { return c == L'\r' || c == L'\n'; }, L' ');
        lines.push_back({single, Width(hdc, single)});
    } else {
        for (const std::wstring& paragraph : Paragraphs(shown))
            if (format & DT_WORDBREAK)
                BreakAtSpaces(hdc, paragraph, width, lines);
            else
                lines.push_back({paragraph, Width(hdc, paragraph)});
    }
    if (format & DT_END_ELLIPSIS)
        for (Line& line : lines)
            EndWithEllipsis(hdc, line, width);
    return lines;
}

int DrawWide(HDC hdc, const std::wstring& text, LPRECT lprc, UINT format) {
    TEXTMETRICW metrics;
    if (!lprc || !GetTextMetricsW(hdc, &metrics))
        return 0;
    const RECT rect = *lprc;
    const std::vector<Line> lines = LayOut(hdc, text, rect.right - rect.left, format);
    const int height = static_cast<int>(lines.size()) * metrics.tmHeight;
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& line : lines)
            widest = std::max(widest, line.width);
        lprc->right = lprc->left + widest;
        lprc->bottom = lprc->top + height;
        return height;
    }
    int top = rect.top;
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
        top = rect.top + (rect.bottom - rect.top - metrics.tmHeight) / 2;
    else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM))
        top = rect.bottom - metrics.tmHeight;
    const UINT options = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        int left = rect.left;
        if (format & DT_CENTER)
            left = rect.left + (rect.right - rect.left - line.width) / 2;
        else if (format & DT_RIGHT)
            left = rect.right - line.width;
        ExtTextOutW(hdc, left, top + static_cast<int>(i) * metrics.tmHeight, options, &rect,
                    line.text.c_str(), static_cast<UINT>(line.text.size()), nullptr);
    }
    return top - rect.top + height;
}

} // namespace

// A count of -1 takes the text up to its terminator. Answers the height of the text (from the
// rectangle's top with DT_VCENTER or DT_BOTTOM); DT_CALCRECT only measures, setting the rectangle's
// right and bottom.
extern "C" int WINAPI DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format) {
    if (!lpchText)
        return 0;
    const size_t length = cchText < 0 ? std::wstring(lpchText).size() : static_cast<size_t>(cchText);
    return DrawWide(hdc, std::wstring(lpchText, length), lprc, format);
}

extern "C" int WINAPI DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format) {
    if (!lpchText)
        return 0;
    const int length = cchText < 0 ? static_cast<int>(std::string(lpchText).size()) : cchText;
    const int wide = MultiByteToWideChar(CP_ACP, 0, lpchText, length, nullptr, 0);
    std::wstring text(static_cast<size_t>(std::max(wide, 0)), L'\0');
    MultiByteToWideChar(CP_ACP, 0, lpchText, length, text.data(), wide);
    return DrawWide(hdc, text, lprc, format);
}
