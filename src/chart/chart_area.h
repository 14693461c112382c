#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "chart/objects/draw_object.h"
#include "platform/files/files.h"
#include "platform/graphics/geometry.h"
#include "platform/system/enum_set.h"
#include "platform/system/error.h"
#include "platform/system/fixed_point.h"
#include "platform/system/id_registry.h"
#include "platform/text/pstring.h"
#include "platform/ui/menus.h"

namespace zq {

class Port;
struct Control;
struct Window;

// How an area is shown.
enum class AreaDisplayMode : uint8_t {
  kInteractive = 0,  // in the host's form, with the module's menu strip
  kCompact = 1,      // a plain view, opened into a window of its own by a click
  kOwnWindow = 2,    // in an editor window of its own, with the layer's menu bar
  kPrintOnly = 3,
  kByCommand = 4,  // made by the chart commands from the template area
};

// The area's event codes, reported to the host's event procedure when their bit (code - 1) is
// set in the area's event mask.
enum class AreaEventCode : int16_t {
  kNone = 0,
  kCreated = 1,
  kClosing = 2,
  kActivated = 3,
  kDeactivated = 4,
  kObjectsAdded = 5,
  kObjectsRemoved = 6,
  kCommandClick = 7,
  kObjectsMoved = 8,
  kObjectsResized = 9,
  kObjectsTurned = 10,
  kSelectionChanged = 11,
  kDoubleClick = 12,
  kLineEndMoved = 13,
};

// What a chart document stores of its area besides the objects: the view, the page, the options
// and the defaults of new objects. The fields that the module reads are decoded here; the stored
// span keeps the rest, in the machine's order, so that a document is written back as it came.
inline constexpr size_t kStoredAreaSpanSize = 762;
using StoredAreaSpan = std::array<uint8_t, kStoredAreaSpanSize>;

struct AreaDocumentSettings {
  int16_t penSize = 0;  // document units
  Point origin;         // pixels
  DocPoint position;    // the document position shown at the origin
  Fixed zoom = kFixedOne;
  Fixed scaleH = kFixedOne << 6;  // the zoom << 6: document units to 16.16 pixels
  Fixed scaleV = kFixedOne << 6;
  AreaTransform transform;
  int16_t marginLeft = 18, marginRight = 18, marginTop = 18, marginBottom = 18;
  int32_t pageWidth = 576 * kDocUnitsPerPixel, pageHeight = 756 * kDocUnitsPerPixel;
  DocRect documentRect;
  // View options.
  bool offscreenDrawing = false;
  bool autoScroll = false;
  bool rulerOriginLocked = false;
  bool kindChangeAlert = false;
  bool pagesAcrossFirst = false;
  bool menuStripShown = true;
  bool hScrollBarShown = true;
  bool vScrollBarShown = true;
  bool chartButtonShown = true;
  bool toolButtonsShown = true;
  bool vRulerShown = false;
  bool hRulerShown = false;
  bool pageBoundaryShown = false;
  bool documentFrameShown = false;
  bool zoomBoxShown = false;
  bool fieldsShowNames = false;
  bool zoomedToFit = false;
  uint8_t currentTool = 0;  // 0 to 6
  bool keepTool = false;
  bool gridOn = false;
  int32_t gridStep = kDocUnitsPerPixel;
  DocPoint lastClick{INT32_MIN, INT32_MIN};
  int16_t defaultChartKind = 2;
  // What new objects get.
  int8_t defaultJustification = 0;  // 0 left, 1 centre, -1 right
  TextAttributes defaultText{.font = 1, .size = 12};
  PenAttributes defaultPen;
  FillAttributes defaultFill{.kind = 1, .colour = 0, .pattern = {}};
  int32_t defaultCorner = 20480;
  uint8_t defaultLineEnds = 1;
  int32_t defaultTag = 0;
  // The palettes of the fill and pen pattern menus.
  std::array<PatternBytes, kPalettePatterns> fillPatterns{};
  std::array<PatternBytes, kPalettePatterns> penPatterns{};
  // Rulers.
  int16_t rulerSubdivisions = 10;
  int32_t rulerLabelIncrement = 50;
  int32_t rulerMajorTick = 51200;
  int32_t rulerOriginH = 0, rulerOriginV = 0;  // from the document's left and top
  int32_t objectIdCounter = 0;
  uint8_t saveFormat = 0;    // 0 picture and data, 1 picture, 2 data
  bool savePromptOn = true;  // "ask to save changes"

  StoredAreaSpan stored{};
};

// An item that the area publishes: a name for some of its objects.
struct PublishedItem {
  int32_t id = 0;
  PString<31> name;
  std::vector<int32_t> objectIds;
  std::optional<std::vector<int32_t>> savedObjectIds;  // while a removal can still be undone
  bool changed = false;  // its objects changed since the host last heard
  constexpr bool operator==(const PublishedItem&) const = default;
};

// The layer's print record, as the host gives it.
using ChartPrintRecord = std::array<uint8_t, 120>;

// The position last shown at a zoom.
struct ZoomPosition {
  Fixed zoom = kFixedOne;
  DocPoint position;
};

// What the last editing action of an area was, to undo or redo it. Kind 0 is nothing to undo;
// the next action commits the record, which frees what it keeps. Objects that the action took out
// of the area (or that undoing it took out) are owned here until they are put back or committed.
enum class UndoKind : uint8_t {
  kNone = 0,
  kObjectsAdded = 1,  // duplicate, paste, new objects
  kObjectsCleared = 2,
  kObjectsCut = 3,
  kObjectsMoved = 4,
  kObjectsTurned = 5,
  kObjectsResized = 6,
  kObjectReshaped = 7,  // a line end moved
  kAttributeChange = 8,
  kTextTyping = 9,
  kTextEditing = 10,
  kToFrontOrBack = 11,
  kOneLayer = 12,
  kGroup = 13,
  kUngroup = 14,
  kChartPartChange = 15,
};

// One element of an attribute change list: the object and the value to put on it. Applying the
// list puts each value and keeps the one it replaced, so that applying it again reverses it.
enum class AttributeKind : uint8_t {
  kFillPaint = 1,
  kFillColour = 2,
  kPenPaint = 3,
  kPenColour = 4,
  kPenWidth = 5,
  kTextAndJustification = 6,
  kCornerRadius = 7,
  kLineEnds = 8,
  kPosition = 9,
  kAngle = 10,
  kRectangle = 11,
};
struct AttributeChange {
  int32_t objectId = 0;
  FillAttributes paint;          // kinds 1 and 3 (a pen's width stays its own)
  uint32_t number = 0;           // colour, width, corner, line ends, angle
  DocRect rect;                  // position (its top-left) and rectangle; a text's bounds
  std::optional<TextData> text;  // kind 6: the text with its styles and justification
};
struct AttributeChangeList {
  AttributeKind kind = AttributeKind::kFillPaint;
  std::vector<AttributeChange> elements;
};

struct UndoRecord {
  UndoKind kind = UndoKind::kNone;
  bool done = false;                      // false after it was undone
  std::vector<DrawObject*> subjects;      // the objects added or removed, in list order
  ObjectList held;                        // the subjects while they are out of the area
  std::vector<size_t> positions;          // where each held subject stood in the area's list
  std::vector<PublishedItem> otherItems;  // the published items as they are on the other side
  // Moves, turns and resizes: the distance, the angle, the other rectangle.
  int32_t dh = 0, dv = 0;
  int16_t angle = 0;
  DocRect otherRect;
  // Line ends: which end, and where it was.
  DocPoint centre;
  int16_t vertex = 0;
  DocPoint otherPoint;
  AttributeChangeList changes;
  // Arranging: the order of the area's list on the other side, and the direction.
  std::vector<DrawObject*> otherOrder;
  uint8_t direction = 0;
  // Grouping: the group made and where its members stood.
  DrawObject* group = nullptr;
  // Ungrouping: the groups taken apart, in the order of the area's list; `subjects` holds their
  // members one group after the other, `memberCounts` how many each had, and `held` the group
  // records while they are out of the area.
  std::vector<DrawObject*> groups;
  std::vector<size_t> memberCounts;
  // Text edits: the text object's text, links and bounds on the other side, the selection it
  // had there, and what the edit was (1 typing, 2 cutting, 3 copying, 4 inserting).
  std::optional<TextData> otherText;
  int otherSelStart = 0, otherSelEnd = 0;
  uint8_t textOperation = 0;
};

// The area's copy of the state of the module's menus: entry 0 stands for the tool buttons, entry
// n for menu n. Item 0 of a mask is the whole menu.
struct MenuStateEntry {
  uint32_t enabled = 0xFFFFFFFF;
  uint32_t allowed = 0xFFFFFFFF;  // what a restricted area may enable
  uint32_t checked = 0;           // an item number, or a bit mask for the multi-check menus
};
struct AreaMenuState {
  std::array<MenuStateEntry, 26> entries{};
  bool restricted = false;
  std::array<uint8_t, 7> toolButtons{1, 1, 1, 1, 1, 1, 1};
  // The colours that the colour menus were last marked with.
  PackedColour textColour = 0, fillColour = 0, penColour = 0;
};

// The selected objects of an area, in list order, and the bounds round them. The objects stay in
// the area's list; an object is selected when it has kObjectSelected, and the selection is rebuilt
// from those flags whenever they or the list change.
struct AreaSelection {
  std::vector<DrawObject*> members;
  DocRect bounds;
};

// The life of an area, and the function that moves it on:
//   new           -> open            HandleAreaEvent, at the area's first event, which titles it
//   new or open   -> in own window   OpenAreaInOwnWindow, once the editor window is made
//   in own window -> loop running    RunAreaEventLoop
//   loop running  -> in own window   the loop's end; closing the window or File item 14 ends it
//   in own window -> new or open     CloseAreaOwnWindow, back to the phase it came from
// A first event while the area is in its own window counts for the phase it goes back to.
enum class AreaPhase : uint8_t { kNew, kOpen, kInOwnWindow, kLoopRunning };

// What lasts one event of the host: set while the area handles it, cleared when the event is
// finished.
enum class AreaMark : uint8_t {
  kOpenRequested,  // a click asked for the editor window, which opens once the event is handled
};

// How an area was made, and whether it may be edited.
struct AreaOptions {
  bool inWindow = false;  // has a window of its own, made without a host form object
  bool madeByCommand = false;
  bool editingAllowed = true;
};

// What the editor window of an area's own puts aside while it is open, and how it stands.
struct OwnWindowState {
  bool ownedMenusBefore = false;
  AreaDisplayMode savedDisplayMode = AreaDisplayMode::kInteractive;
  Rect savedHostRect;
  MenuBar savedMenuBar;
  int16_t frontWindowKind = 0;
  bool menusActive = false;
  bool suspended = false;  // the program is in the background
};

// How an area draws its objects.
struct AreaDrawingModes {
  bool direct = true;              // in the host's port, not in the area's own invisible window
  bool plainBlack = false;         // every line and fill solid black, for a pixel hit test
  bool thickHit = false;           // pens under two pixels drawn two pixels wide
  bool recordingComments = false;  // drawing into a picture for printers that read comments
};

// One chart area: a drawing surface inside a host form or in a window of its own. The module's
// list of open areas owns it; the host and the language know it by its registry id.
struct ChartArea {
  bool opened() const { return phase != AreaPhase::kNew && !FirstEventPending(); }
  bool loopRunning() const { return phase == AreaPhase::kLoopRunning; }
  bool openRequested() const { return marks.Has(AreaMark::kOpenRequested); }
  bool suspended() const { return window.suspended; }
  bool inOwnWindow() const { return phase >= AreaPhase::kInOwnWindow; }

  // Moves the area to the phase, whose invariants it asserts.
  void EnterPhase(AreaPhase next) {
    switch (next) {
      case AreaPhase::kNew:
      case AreaPhase::kOpen: assert(!ownWindow); break;
      case AreaPhase::kInOwnWindow:
        assert(ownWindow && displayMode == AreaDisplayMode::kOwnWindow);
        if (!inOwnWindow()) phaseBeforeOwnWindow = phase;
        break;
      case AreaPhase::kLoopRunning: assert(phase == AreaPhase::kInOwnWindow && ownWindow); break;
    }
    phase = next;
  }
  // The phase that the area goes back to when its editor window closes.
  AreaPhase PhaseAfterOwnWindow() const { return phaseBeforeOwnWindow; }
  // Notes the area's first event; true for that one.
  bool TakeFirstEvent() {
    if (phase == AreaPhase::kNew) {
      EnterPhase(AreaPhase::kOpen);
      return true;
    }
    if (!FirstEventPending()) return false;
    phaseBeforeOwnWindow = AreaPhase::kOpen;
    return true;
  }
  // The end of an event of the host: its marks go.
  void FinishEvent() { marks = {}; }

  RegisteredId<ChartArea> id{this};

  AreaPhase phase = AreaPhase::kNew;
  EnumSet<AreaMark> marks;
  AreaOptions options;
  bool active = false;  // owns the menus; handles and buttons are drawn only then
  AreaDisplayMode displayMode = AreaDisplayMode::kInteractive;

  // The host's references.
  int16_t tableNumber = -1;  // of the area's own host field, -1 for none
  int16_t fieldNumber = -1;
  int32_t hostWindowRef = 0;
  Port* hostPort = nullptr;
  // The area's own invisible window, which it draws in instead of the host's port while it does
  // not draw directly; an area made by the commands always has one.
  struct OffscreenCloser {
    void operator()(Window* window) const;
  };
  std::unique_ptr<Window, OffscreenCloser> offscreen;
  Str255 name;  // the name of the picture or BLOB field that the area is bound to

  Rect hostRect;     // the area in the host's port
  Rect contentRect;  // the host rectangle less the frame and the menu band
  Rect viewRect;     // the drawing part, without scroll bars, rulers and tool strip
  Rect rulerCornerRect, hRulerRect, vRulerRect;
  int16_t scrollBarWidth = 13;
  bool sizeBoxShown = false;
  // Where the titles of the menu band's menus 1 to 6 were last drawn (left and right).
  std::array<std::array<int16_t, 2>, 6> bandTitles{};
  // The scroll bars (of the editor window, or of the host's form): reference 1 horizontal, 2
  // vertical.
  Control* hScrollBar = nullptr;
  Control* vScrollBar = nullptr;
  // The bars of an area in a host's form, by id: the host's window, which owns them, may close
  // before the area does.
  std::array<ObjectId, 2> formScrollBarIds{};
  // Where the ruler markers stand: the screen h of the horizontal ruler's, the v of the other's.
  int16_t rulerMarkerH = 0, rulerMarkerV = 0;
  // The tool band's message box and the hover tip of what is under the mouse.
  PString<255> toolMessage;
  PString<255> tipText;
  Rect tipRect;
  uint32_t tipTicks = 0;
  // The chart part under the mouse when the tip was taken, kept for the chart's host procedure.
  struct TipPart {
    int32_t objectId = 0;  // 0: no part
    int16_t category = 0, series = 0;
    bool operator==(const TipPart&) const = default;
  } tipPart;
  bool suppressBusyCursor = false;

  AreaDocumentSettings settings;

  // Events.
  AreaEventCode eventCode = AreaEventCode::kNone;
  uint32_t eventMask = 0;
  PString<31> eventProcName;

  // The objects in drawing order: the first lies at the back.
  ObjectList objects;
  std::optional<AreaSelection> selection;  // none when nothing is selected
  DrawObject* editedText = nullptr;        // the text object being typed in
  // The offset of the last duplication, tried first while that is the last action.
  DocPoint duplicateOffset;
  bool lastActionDuplicated = false;
  uint8_t handleMode = 2;
  // The editor window of its own, while it is open.
  Window* ownWindow = nullptr;
  OwnWindowState window;
  Error shownError = kNoErr;  // the last module error shown to the user
  AreaMenuState menus;
  UndoRecord undo;
  std::vector<PublishedItem> publishedItems;
  bool publishedItemsChanged = false;
  std::optional<ChartPrintRecord> printRecord;
  // A print-only area prints in bands of its host rectangle's height: the pixels still to print
  // (-1 before the first band) and those printed.
  int32_t printPosition = -1;
  int32_t printOffset = 0;
  std::vector<ZoomPosition> zoomHistory;  // cleared by every scroll and relayout

  // Document state. The area is bound to a document file from the time it was opened from or
  // saved to it until it is reset or asked to let go of it; its name titles the area either way.
  bool hasDocumentFile = false;
  VolumeRef documentVolume = VolumeRef::kDefault;
  Str255 documentName;
  bool modified = false;
  bool autoSavePending = false;  // modified since the area was last stored into its field
  uint32_t changeMask = 0;       // kChangedObjects...

  // The fills that new chart series take in turn; the engine's standard colours when empty.
  std::vector<FillAttributes> fillPalette;

  AreaDrawingModes drawing;
  int16_t outlineNesting = 0;  // below 0: outlines only, in black, with the caller's pattern

  // The pen, centred on the lines drawn in document units.
  int16_t halfPenWidth = 0;  // (pixel pen size - 1) >> 1
  int16_t thinPenDepth = 0;  // below 0 while thin-pen sections are open

  // How the chart engine draws charts: its own modes, apart from the objects' plain black and
  // thick hit above. The 3D kinds set the first two while they draw for a pixel hit test.
  struct ChartDrawingModes {
    bool blackAndWhite = false;     // every attribute black with the solid pattern
    bool thickHitTest = false;      // pens under three pixels drawn three pixels wide
    bool recordingPicture = false;  // pen sizes and text rotation are written as comments
    bool logarithmicScale = false;  // the chart being sent a message has a logarithmic value axis
    int16_t writeFileRef = 0;       // non-zero while a file such as a picture file is written
    int16_t penOffsetH = 0;         // (1 - pen width) >> 1, added by the chart's line routines
    int16_t penOffsetV = 0;
  } chartDrawing;

 private:
  // An area that entered its own window before its first event has that still to come.
  bool FirstEventPending() const {
    return inOwnWindow() && phaseBeforeOwnWindow == AreaPhase::kNew;
  }

  AreaPhase phaseBeforeOwnWindow = AreaPhase::kNew;
};

}  // namespace zq
