// Xlib message window. Includes X11 headers, so it stays apart from every file
// that includes raylib.h.
#include "window/message_box.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <clocale>
#include <string>
#include <vector>

namespace velmora {
namespace {

constexpr int kMargin = 16;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;
// Counted in bytes, so text with multi-byte characters wraps after fewer than 90 visible
// characters.
constexpr std::size_t kWrapColumns = 90;

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The pass at start == text.size() keeps a last empty line: "a\n" gives "a" and "", and an empty
  // text gives one empty line.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Long lines (paths, raylib messages) are wrapped by bytes, never inside
    // a UTF-8 character.
    while (line.size() > kWrapColumns) {
      // An ASCII line of 200 bytes becomes pieces of 90, 90 and 20.
      std::size_t cut = kWrapColumns;
      while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
      lines.emplace_back(line.substr(0, cut));
      line.remove_prefix(cut);
    }
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

struct BoxLayout {
  int width = 0;
  int height = 0;
  int lineHeight = 0;
  int ascent = 0;
  int buttonX = 0;
  int buttonY = 0;
};

// At most one of the two is set, the font set being preferred. With neither, Width estimates 7
// pixels a byte and Draw uses whatever font the GC holds.
struct TextPainter {
  XFontSet fontSet = nullptr;
  XFontStruct* font = nullptr;

  int Width(const std::string& text) const {
    if (fontSet != nullptr) {
      XRectangle ink {};
      XRectangle logical {};
      Xutf8TextExtents(fontSet, text.data(), static_cast<int>(text.size()), &ink, &logical);
      return logical.width;
    }
    return font != nullptr ? XTextWidth(font, text.data(), static_cast<int>(text.size()))
                           : static_cast<int>(text.size()) * 7;
  }

  void Draw(Display* display, Window window, GC gc, int x, int y, const std::string& text) const {
    if (fontSet != nullptr) {
      Xutf8DrawString(display, window, fontSet, gc, x, y, text.data(), static_cast<int>(text.size()));
    } else {
      XDrawString(display, window, gc, x, y, text.data(), static_cast<int>(text.size()));
    }
  }
};

TextPainter OpenPainter(Display* display, GC gc) {
  TextPainter painter;
  char** missing = nullptr;
  int missingCount = 0;
  char* defaultText = nullptr;
  // The font set is built for the current LC_CTYPE locale, so the caller must have switched the
  // locale before this runs.
  painter.fontSet = XCreateFontSet(display, "-*-fixed-medium-r-normal--13-*-*-*-*-*-*-*,fixed",
                                   &missing, &missingCount, &defaultText);
  // Xlib can report missing character sets even when it returns a usable font set, so the list is
  // freed in both cases.
  if (missing != nullptr) XFreeStringList(missing);
  if (painter.fontSet == nullptr) {
    painter.font = XQueryFont(display, XGContextFromGC(gc));
  }
  return painter;
}

// Stacks margin, text, margin, button, margin. With ascent 11 and descent 3 a line takes 16
// pixels, so two lines put the button at y = 16 + 32 + 16 = 64 and make the box 64 + 26 + 16 = 106
// high. Text 100 wide needs 132, is raised to 280, and the button starts at x = 100.
BoxLayout Measure(const TextPainter& painter, const std::vector<std::string>& lines) {
  BoxLayout layout;
  int ascent = 11;
  int descent = 3;
  if (painter.fontSet != nullptr) {
    XFontSetExtents* extents = XExtentsOfFontSet(painter.fontSet);
    // The extent's y is relative to the baseline and negative above it: y = -11 with height 14
    // gives ascent 11 and descent 3.
    ascent = -extents->max_logical_extent.y;
    descent = extents->max_logical_extent.height - ascent;
  } else if (painter.font != nullptr) {
    ascent = painter.font->ascent;
    descent = painter.font->descent;
  }
  layout.ascent = ascent;
  layout.lineHeight = ascent + descent + 2;
  int textWidth = 0;
  for (const std::string& line : lines) textWidth = std::max(textWidth, painter.Width(line));
  layout.width = std::max(textWidth, kButtonWidth) + 2 * kMargin;
  layout.width = std::max(layout.width, 280);
  int textHeight = static_cast<int>(lines.size()) * layout.lineHeight;
  layout.buttonX = (layout.width - kButtonWidth) / 2;
  layout.buttonY = kMargin + textHeight + kMargin;
  layout.height = layout.buttonY + kButtonHeight + kMargin;
  return layout;
}

void Paint(Display* display, Window window, GC gc, const TextPainter& painter,
           const BoxLayout& layout, const std::vector<std::string>& lines) {
  XClearWindow(display, window);
  // X places text by its baseline, not its top, so the first line sits one ascent below the
  // margin.
  int y = kMargin + layout.ascent;
  for (const std::string& line : lines) {
    painter.Draw(display, window, gc, kMargin, y, line);
    y += layout.lineHeight;
  }
  XDrawRectangle(display, window, gc, layout.buttonX, layout.buttonY, kButtonWidth, kButtonHeight);
  std::string ok = "OK";
  int okX = layout.buttonX + (kButtonWidth - painter.Width(ok)) / 2;
  int okY = layout.buttonY + (kButtonHeight + layout.ascent) / 2 - 1;
  painter.Draw(display, window, gc, okX, okY, ok);
  XFlush(display);
}

// Sets the title twice: XStoreName for the classic property, and _NET_WM_NAME for window managers
// that read UTF-8 titles. The copy supplies the terminating null that a string_view does not
// promise.
void SetTitle(Display* display, Window window, std::string_view title) {
  std::string text(title);
  XStoreName(display, window, text.c_str());
  Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  XChangeProperty(display, window, netName, utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
}

// Left and top edges count, right and bottom do not: a button at x = 100 takes 100 to 179.
bool IsInsideButton(const BoxLayout& layout, int x, int y) {
  return x >= layout.buttonX && x < layout.buttonX + kButtonWidth && y >= layout.buttonY &&
         y < layout.buttonY + kButtonHeight;
}

// Runs until the box is dismissed.
void RunBox(Display* display, Window window, GC gc, const TextPainter& painter,
            const BoxLayout& layout, const std::vector<std::string>& lines, Atom deleteAtom) {
  while (true) {
    XEvent event;
    XNextEvent(display, &event);
    switch (event.type) {
      case Expose:
        // Expose events come in runs whose count falls to 0; Paint redraws everything, so one call
        // at the last is enough.
        if (event.xexpose.count == 0) Paint(display, window, gc, painter, layout, lines);
        break;
      case ButtonRelease:
        // Only the release point is tested, so a press that slides off the button does not dismiss
        // the box.
        if (event.xbutton.button == Button1 && IsInsideButton(layout, event.xbutton.x, event.xbutton.y)) return;
        break;
      case KeyPress: {
        // Index 0 is the key's unshifted symbol, so Shift does not change the match.
        KeySym key = XLookupKeysym(&event.xkey, 0);
        if (key == XK_Return || key == XK_KP_Enter || key == XK_Escape || key == XK_space) return;
        break;
      }
      case ClientMessage:
        if (static_cast<Atom>(event.xclient.data.l[0]) == deleteAtom) return;
        break;
      default:
        break;
    }
  }
}

}  // namespace

bool ShowMessageBox(std::string_view title, std::string_view text) {
  // UTF-8 text needs a UTF-8 locale for the font set; the program's own
  // locale is put back afterwards.
  std::string previousLocale = std::setlocale(LC_CTYPE, nullptr) ? std::setlocale(LC_CTYPE, nullptr) : "C";
  // Without C.UTF-8 the user's environment picks the locale. The earlier name was copied because
  // setlocale may overwrite the string it returned.
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "");
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::setlocale(LC_CTYPE, previousLocale.c_str());
    return false;
  }
  int screen = DefaultScreen(display);
  std::vector<std::string> lines = SplitLines(text);
  // The screen's shared GC belongs to the display connection, so it is not freed here.
  GC gc = DefaultGC(display, screen);
  TextPainter painter = OpenPainter(display, gc);
  BoxLayout layout = Measure(painter, lines);
  Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0,
                                      static_cast<unsigned>(layout.width),
                                      static_cast<unsigned>(layout.height), 1,
                                      BlackPixel(display, screen), WhitePixel(display, screen));
  SetTitle(display, window, title);
  XSizeHints* hints = XAllocSizeHints();
  if (hints != nullptr) {
    // Equal minimum and maximum ask the window manager for a fixed size, as the layout is computed
    // once and does not follow a resize.
    hints->flags = PMinSize | PMaxSize;
    hints->min_width = hints->max_width = layout.width;
    hints->min_height = hints->max_height = layout.height;
    XSetWMNormalHints(display, window, hints);
    XFree(hints);
  }
  Atom deleteAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
  // Asks for a ClientMessage when the user closes the window, which RunBox treats as a dismissal.
  XSetWMProtocols(display, window, &deleteAtom, 1);
  // Selected before the window is mapped, so that the first Expose, which triggers the painting,
  // is not missed.
  XSelectInput(display, window, ExposureMask | ButtonPressMask | ButtonReleaseMask | KeyPressMask);
  XSetForeground(display, gc, BlackPixel(display, screen));
  XMapRaised(display, window);
  RunBox(display, window, gc, painter, layout, lines, deleteAtom);
  if (painter.fontSet != nullptr) XFreeFontSet(display, painter.fontSet);
  // XQueryFont was given the GC, so this releases just the client-side description; no font was
  // loaded that would need unloading.
  if (painter.font != nullptr) XFreeFontInfo(nullptr, painter.font, 1);
  XDestroyWindow(display, window);
  XCloseDisplay(display);
  std::setlocale(LC_CTYPE, previousLocale.c_str());
  return true;
}

}  // namespace velmora
