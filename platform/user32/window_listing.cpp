// The listing of a window tree, one line per window; a control no one addresses shows its id -1, a
// dialog its base units.
#include <standin/user32.h>

#include <iomanip>
#include <sstream>

namespace standin {

std::string DescribeWindowTree(HWND root) {
    std::ostringstream out;
    for (const WindowRecord& record : WindowTree(root)) {
        out << std::string(static_cast<size_t>(record.depth) * 2, ' ') << record.className << " id "
            << static_cast<int>(record.id) << " (" << record.rect.left << ", " << record.rect.top << ", "
            << record.rect.right << ", " << record.rect.bottom << ") \"" << record.text << "\" style 0x"
            << std::hex << std::setw(8) << std::setfill('0') << record.style << " ex 0x" << std::setw(8)
            << record.exStyle << std::dec << std::setfill(' ');
        // A dialog tells the base units its controls are placed in.
        RECT units{0, 0, 4, 8};
        if (MapDialogRect(record.handle, &units))
            out << " units " << units.right << " x " << units.bottom;
        out << "\n";
    }
    return out.str();
}

} // namespace standin
