// The firmware download dialog: shows the board's firmware beside the installed image of its family,
// and updates it from an image the user chooses (the installed one at first). The image is read and
// checked against the board (its format, its size, the driver family and the board type it is for)
// before anything is written; a refused image is shown to the user and leaves the board as it was. A
// written image makes the board's firmware current and the dialog reports the finished download.
#include <QuelDown.h>

#include "firmware_image.h"

#include <afxcmn.h>
#include <afxdlgs.h>
#include <standin/kernel32.h>
#include <standin/queldown.h>
#include <standin/whole_files.h>

#include <filesystem>
#include <mutex>

namespace queldown {

namespace {

constexpr char kCaption[] = "Firmware Download";
constexpr char kFilter[] = "Firmware Images (*.qfw)|*.qfw|All Files (*.*)|*.*||";

// One mutex covers both logs, so code that touches either vector holds it for as long as it does
// so.
struct Record {
    std::mutex lock;
    std::vector<std::string> calls;
    std::vector<standin::queldown::FirmwareWrite> writes;
};

// Made on first use and kept until the process ends. It hands out the record unlocked: the caller
// must take the lock itself.
Record& TheRecord() {
    static Record record;
    return record;
}

// Takes the lock itself, and std::mutex is not recursive, so this must not be called while the
// record's lock is already held.
void RecordCall(const std::string& call) {
    std::lock_guard guard(TheRecord().lock);
    TheRecord().calls.push_back(call);
}

// The installed image of the family: in the Firmware folder beside the library.
std::string InstalledImagePath(ULONG family) {
    // The address of a function in this library identifies the library's own file, whichever
    // program has loaded it. The path goes to POSIX form for std::filesystem and back to Windows
    // form for the file dialog. Family 3000 gives Firmware\family-3000.qfw beside the library.
    const std::string library = standin::ModulePathOf(reinterpret_cast<const void*>(&InstalledImagePath));
    // placeholder
    if (library.empty())
        return {};
    const std::filesystem::path folder = std::filesystem::path(standin::ToPosixPath(library)).parent_path();
    return standin::ToWindowsPath(
        (folder / "Firmware" / standin::queldown::InstalledImageName(family)).string());
}

const char* FirmwareText(standin::driver::Firmware firmware) {
    switch (firmware) {
    case standin::driver::Firmware::Current:
        return "current";
    case standin::driver::Firmware::UpdateAdvised:
        return "older: an update is advised";
    case standin::driver::Firmware::UpdateRequired:
        return "older than the driver needs";
    // Leaves the switch for the text below, which a value outside the listed ones would get too.
    case standin::driver::Firmware::Wrong:
        break;
    }
    return "not the board's";
}

// The version of the installed image, or why there is none.
std::string InstalledVersion(ULONG family) {
    std::string bytes;
    std::string reason;
    if (!standin::ReadWholeFile(standin::ToPosixPath(InstalledImagePath(family)),
                                standin::queldown::kLargestImage, bytes)
             .Ok())
        return "not installed";
    // ReadImage writes through the pointer when it refuses, so it needs a real string even though
    // the reason is dropped here. A file that cannot be read shows as "not installed", one that
    // reads but does not parse as "damaged".
    std::optional<FirmwareImage> image = ReadImage(bytes, &reason);
    return image ? image->version : "damaged";
}

// The host sets the board and the virtual flag first, then calls Create, which draws the firmware
// at once. The setters only store their values, so a change made after Create shows at the next
// Refresh or UpdateFirmware. Each call from outside is recorded before it is carried out.
class DownloadDialog : public CQuelDownloadDlg {
public:
    ~DownloadDialog() override { RecordCall("~CQuelDownloadDlg()"); }

    void SetBoardID(BYTE boardId) override {
        RecordCall("SetBoardID(" + std::to_string(boardId) + ")");
        m_board = boardId;
    }
    void BoardIsVirtual(BOOL isVirtual) override {
        RecordCall("BoardIsVirtual(" + std::to_string(isVirtual) + ")");
        m_virtual = isVirtual != FALSE;
    }
    BOOL Create(UINT templateId, CWnd* parent) override {
        RecordCall("Create(" + std::to_string(templateId) + ")");
        return CDialog::Create(templateId, parent);
    }
    void SetCallBackFunction(QUELDOWN_CALLBACK callback, void* context) override {
        RecordCall("SetCallBackFunction()");
        m_callback = callback;
        m_context = context;
    }
    void Refresh() override {
        RecordCall("Refresh()");
        ShowFirmware();
    }
    void UpdateFirmware() override {
        RecordCall("UpdateFirmware()");
        std::optional<standin::driver::Board> board = standin::driver::FindBoard(m_board);
        if (m_virtual || !board) {
            Tell(m_virtual ? "Board " + std::to_string(m_board) + " is a virtual board: it has no firmware."
                           : "Board " + std::to_string(m_board) + " does not answer.",
                 MB_ICONINFORMATION);
            return;
        }
        std::string path;
        if (!ChooseImage(board->family, path))
            return;
        std::string refusal;
        std::optional<FirmwareImage> image = CheckedImage(path, *board, refusal);
        if (!image) {
            Tell("The firmware in " + path + " cannot be written to board " + std::to_string(m_board) + ": " +
                     refusal + ". Nothing was written to the board.",
                 MB_ICONERROR);
            return;
        }
        Write(*image, path);
        ShowFirmware();
        if (m_callback)
            m_callback(m_context);
    }

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_boards.SubclassDlgItem(IDC_QUELDOWN_BOARDS, this);
        m_components.SubclassDlgItem(IDC_QUELDOWN_COMPONENTS, this);
        m_components.InsertColumn(0, "Component", LVCFMT_LEFT, 120);
        m_components.InsertColumn(1, "On the board", LVCFMT_LEFT, 160);
        m_components.InsertColumn(2, "Installed", LVCFMT_LEFT, 80);
        ShowFirmware();
        return TRUE;
    }

private:
    void ShowFirmware() {
        if (!m_hWnd || !m_components.m_hWnd)
            return;
        m_boards.DeleteAllItems();
        m_components.DeleteAllItems();
        std::optional<standin::driver::Board> board = standin::driver::FindBoard(m_board);
        const std::string name = "Board " + std::to_string(m_board);
        HTREEITEM root = m_boards.InsertItem(
            (board && !board->name.empty() ? name + " (" + board->name + ")" : name).c_str());
        if (!board || m_virtual) {
            m_components.InsertItem(0, "Firmware");
            m_components.SetItemText(0, 1, m_virtual ? "none: a virtual board" : "the board does not answer");
            return;
        }
        m_boards.InsertItem("Firmware", root);
        m_components.InsertItem(0, "Firmware");
        m_components.SetItemText(0, 1, FirmwareText(board->firmware));
        m_components.SetItemText(0, 2, InstalledVersion(board->family).c_str());
    }
    bool ChooseImage(ULONG family, std::string& path) {
        const std::string installed = InstalledImagePath(family);
        CFileDialog dialog(TRUE, "qfw", installed.c_str(), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, kFilter,
                           this);
        if (dialog.DoModal() != IDOK)
            return false;
        path = dialog.GetPathName().GetString();
        return true;
    }
    static std::optional<FirmwareImage>
    CheckedImage(const std::string& path, const standin::driver::Board& board, std::string& refusal) {
        std::string bytes;
        const standin::FileResult read =
            standin::ReadWholeFile(standin::ToPosixPath(path), standin::queldown::kLargestImage, bytes);
        if (!read.Ok()) {
            refusal = "the file " + read.reason;
            return std::nullopt;
        }
        std::optional<FirmwareImage> image = ReadImage(bytes, &refusal);
        if (image)
            refusal = MismatchWith(*image, board);
        return image && refusal.empty() ? image : std::nullopt;
    }
    void Write(const FirmwareImage& image, const std::string& path) {
        standin::driver::ChangeBoard(m_board, [](standin::driver::Board& board) {
            board.firmware = standin::driver::Firmware::Current;
        });
        std::lock_guard guard(TheRecord().lock);
        TheRecord().writes.push_back({m_board, image.version, path});
    }
    void Tell(const std::string& text, UINT icon) {
        ::MessageBoxA(m_hWnd, text.c_str(), kCaption, MB_OK | icon);
    }

    int m_board = 0;
    bool m_virtual = false;
    QUELDOWN_CALLBACK m_callback = nullptr;
    void* m_context = nullptr;
    CTreeCtrl m_boards;
    CListCtrl m_components;
};

} // namespace

} // namespace queldown

extern "C" CQuelDownloadDlg* WINAPI CQuelDownloadDlg_New(CWnd*) {
    return new queldown::DownloadDialog();
}

namespace standin::queldown {

using ::queldown::TheRecord;

std::vector<std::string> DownloadCalls() {
    std::lock_guard guard(TheRecord().lock);
    return TheRecord().calls;
}

void ClearDownloadCalls() {
    std::lock_guard guard(TheRecord().lock);
    TheRecord().calls.clear();
}

std::vector<FirmwareWrite> FirmwareWrites() {
    std::lock_guard guard(TheRecord().lock);
    return TheRecord().writes;
}

void ClearFirmwareWrites() {
    std::lock_guard guard(TheRecord().lock);
    TheRecord().writes.clear();
}

} // namespace standin::queldown
