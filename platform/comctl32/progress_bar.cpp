// The progress bar: a position in a range (0 to 100 at first), stepped or set, painted as a sunken bar
// filled with the highlight colour up to the position.
#include "control_state.h"
#include "painting.h"

#include <algorithm>

namespace {

// Holds the range, position and step of each progress bar and turns them into a filled width.
// Changes of position or range go through MoveTo, which limits the position to the range and asks
// for a repaint; painting then reads the same state. The entry for a window is dropped at
// WM_NCDESTROY.
struct ProgressState {
    int minimum = 0;
    int maximum = 100;
    int position = 0;
    int step = 10;
};
using ProgressBars = controls::StateTable<ProgressState>;

// Sets the position within the range; answers the previous one.
LRESULT MoveTo(HWND hwnd, ProgressState& state, int position) {
    const int previous = state.position;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. A range of 50 to 20 gives position 50.
    state.position = std::clamp(position, state.minimum, std::max(state.minimum, state.maximum));
    InvalidateRect(hwnd, nullptr, TRUE);
    return previous;
}

void PaintProgressBar(HWND hwnd, HDC dc, const RECT& client) {
    RECT inside = client;
    DrawEdge(dc, &inside, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    controls::Fill(dc, inside, COLOR_3DFACE);
    const ProgressState& state = ProgressBars::Of(hwnd);
    const int range = state.maximum - state.minimum;
    // Leaves only the empty bar and avoids dividing by zero.
    if (range <= 0)
        return;
    // A 64-bit width keeps the product below from overflowing. At 200 pixels, position 25 of 0 to
    // 100 fills 50.
    const long long width = inside.right - inside.left;
    const RECT done{inside.left, inside.top,
                    inside.left + static_cast<LONG>(width * (state.position - state.minimum) / range),
                    inside.bottom};
    controls::Fill(dc, done, COLOR_HIGHLIGHT);
}

} // namespace

namespace controls {

LRESULT CALLBACK ProgressBarProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (LRESULT result; CommonMessage(hwnd, message, wParam, lParam, PaintProgressBar, result))
        return result;
    ProgressState& state = ProgressBars::Of(hwnd);
    switch (message) {
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
        const LRESULT previous = MAKELONG(state.minimum, state.maximum);
        state.minimum = message == PBM_SETRANGE ? LOWORD(lParam) : static_cast<int>(wParam);
        state.maximum = message == PBM_SETRANGE ? HIWORD(lParam) : static_cast<int>(lParam);
        // Fits the old position into the new range: 80 becomes 50 when the maximum drops to 50.
        MoveTo(hwnd, state, state.position);
        return previous;
    }
    case PBM_SETPOS:
        return MoveTo(hwnd, state, static_cast<int>(wParam));
    case PBM_DELTAPOS:
        // The cast makes the amount signed, so a negative one moves the bar back.
        return MoveTo(hwnd, state, state.position + static_cast<int>(wParam));
    case PBM_SETSTEP: {
        const int previous = state.step;
        state.step = static_cast<int>(wParam);
        return previous;
    }
    case PBM_STEPIT: {
        // Stepping past the end starts again from the beginning.
        const int next = state.position + state.step;
        // From 95 with step 10 and maximum 100, next is 105 and the bar restarts at 5. Landing
        // exactly on 100 stays there.
        return MoveTo(hwnd, state, next > state.maximum ? state.minimum + (next - state.maximum) : next);
    }
    case PBM_GETPOS:
        return state.position;
    case WM_NCDESTROY:
        ProgressBars::Forget(hwnd);
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace controls
