#pragma once

// SuperFamicom::PPUfast: the scanline renderer of the picture processor.
//
// It draws nothing while the beam runs. At the render cycle of every line
// 1-239 it copies the register record and colour memory into that line's
// Line record and queues it. With cores to spare, helper threads draw each
// queued line as it comes, each from its own snapshot; a flush finishes
// them, or draws all queued lines at once, shared between the calling thread
// and the helpers. VRAM and the object
// table are read live, so every write that would change them flushes the
// lines that show a picture first.
// At the frame event the picture goes to the host.
//
// Output layouts (u16 pixels, 2304 x 2160 allocated):
//   normal: rows of 512 pixels; line y at position Y = y (+7 without
//     overscan) owns rows 2Y and 2Y + 1 (the second for field 1 when
//     interlaced);
//   HD (a frame with enlarged Mode 7, scale s): position Y owns the block of
//     s x s x 256 pixels at Y x s x s x 256, s rows of 256 x s.

#include <cstdint>
#include <memory>

#include <molv/serializer.hpp>
#include <superfamicom/ppu-fast/timed-choice.hpp>
#include <superfamicom/ppu-fast/worker-group.hpp>
#include <superfamicom/ppu/counter.hpp>
#include <superfamicom/ppu/objects.hpp>
#include <superfamicom/ppu/registers.hpp>

namespace SuperFamicom {

struct PPUfast {
  // Producer of a layer-buffer pixel; indexes io.mathEnable.
  enum Source : uint8_t {
    background1 = 0, background2 = 1, background3 = 2, background4 = 3,
    objectLow = 4,   // palettes 0-3: never take part in colour math
    objectHigh = 5,  // palettes 4-7
    backdrop = 6,
  };

  // One entry of a layer buffer. A layer replaces an entry only with a
  // strictly greater priority; the backdrop fill has priority 0.
  struct Pixel {
    uint8_t source;
    uint8_t priority;
    uint16_t color;  // colour-memory order: red bits 0-4
  };

  // Per-line object scratch.
  struct ObjectItem {
    bool valid;
    uint8_t index;
    uint8_t width;
    uint8_t height;
  };
  struct ObjectTile {
    bool valid;
    uint16_t x;        // 9 bits: the row's left pixel
    uint8_t y;         // row within the object after flips
    uint8_t priority;  // object priority 0-3
    uint8_t palette;   // colour-memory base: 128 + 16 x palette
    bool hflip;
    uint32_t data;     // planes 0-3 in bytes 0-3; bit 7 is the leftmost pixel
  };

  // Interlocks of the register interface; never copied into a Line.
  struct Latch : Registers::Latch {
    uint8_t ppu1Bus = 0;
    uint8_t ppu2Bus = 0;
  };

  // The two windows as one layer (or the colour window) combines them.
  struct WindowSettings {
    bool window1Enable = false;
    bool window1Invert = false;
    bool window2Enable = false;
    bool window2Invert = false;
    uint32_t windowLogic = 0;  // 0 OR, 1 AND, 2 XOR, 3 XNOR
  };

  struct LayerWindow : WindowSettings {
    bool windowMain = false;  // the window masks the layer on the main screen
    bool windowSub = false;
  };

  struct Background : LayerWindow {
    bool mainEnable = false;
    bool subEnable = false;
    bool mosaicEnable = false;
    uint16_t tiledataAddress = 0;  // VRAM word address
    uint16_t screenAddress = 0;    // VRAM word address
    uint8_t screenSize = 0;        // bit 0: two screens wide, bit 1: two tall
    bool tileSize = false;         // 16-pixel tiles
    uint16_t hoffset = 0;
    uint16_t voffset = 0;
    uint8_t tileMode = TileMode::BPP2;
    uint8_t priority[2] = {};      // for tiles with priority bit 0 and 1
  };

  struct Object : LayerWindow {
    bool mainEnable = false;
    bool subEnable = false;
    bool interlace = false;
    uint8_t baseSize = 0;          // objectSizeTable row
    uint8_t nameSelect = 0;
    uint16_t tiledataAddress = 0;  // VRAM word address
    uint8_t firstObject = 0;       // 0-127: rotation start
    // Sticky until the next frame. Set to true only, at the end of the
    // flush whose lines overflowed (drawnFlags).
    bool rangeOver = false;
    bool timeOver = false;
    uint8_t priority[4] = {};      // by object priority 0-3
  };

  struct ColorWindow : WindowSettings {
    uint32_t clipMode = 0;     // where the main screen is forced to black
    uint32_t preventMode = 0;  // where colour math is prevented
  };

  // The register state; copied whole into every queued Line.
  struct IO : Registers::IO {
    uint8_t window1Left = 0;
    uint8_t window1Right = 0;
    uint8_t window2Left = 0;
    uint8_t window2Right = 0;

    Background bg1, bg2, bg3, bg4;
    Object obj;
    ColorWindow colorWindow;

    bool mathEnable[7] = {};       // by Source; objectLow stays false
    bool directColor = false;
    bool addSubscreen = false;
    bool colorHalve = false;
    bool colorSubtract = false;
    uint16_t fixedColor = 0;       // colour-memory order
  };

  // Runs of consecutive Mode 7 lines of one flush batch, with two reference
  // lines each for the perspective correction of HD Mode 7.
  struct Mode7RunTable {
    static constexpr uint32_t Capacity = 32;
    static constexpr uint32_t Discarded = 0xffff'ffff;
    int32_t count = -1;  // 0 or below: no runs
    uint32_t firstLine[Capacity];
    uint32_t lastLine[Capacity];
    uint32_t referenceLine0[Capacity];
    uint32_t referenceLine1[Capacity];
  };

  // What a line is drawn as: the frame's flags when it is handed out to be
  // drawn, at its flush or when it is started ahead.
  struct Drawing {
    bool deinterlace = false;
    bool interlace = false;
    bool field = false;
    bool wide = false;  // 512 pixels a row
  };

  // Entries of a layer buffer: 256 x 9 x 9 serves the HD layout of any
  // scale (s rows of 256 x s samples); without Mode 7 scaling a line has 256.
  static constexpr uint32_t LineBufferSize = 256 * 9 * 9;

  // One scanline's snapshot and everything its render works in. Renders of
  // distinct lines share nothing they write but io.obj's two sticky flags.
  struct Line {
    // The queue: lines[start] to lines[start + count - 1], consecutive.
    static inline uint32_t start = 0;
    static inline uint32_t count = 0;
    // The first |ahead| of them were handed to the helpers already.
    static inline uint32_t ahead = 0;
    // Some queued line shows a picture: blank lines read neither VRAM nor
    // the object table.
    static inline bool readers = false;

    // Snapshot of the register record and colour memory (or, for a blank
    // line, only forceBlank), then one more queued line.
    auto queue() -> void;

    // Renders every queued line and empties the queue; below eight lines,
    // or when every line is blank, on the calling thread alone. Lines started ahead are finished first.
    static auto flush() -> void;
    // The flush without its end: the queued lines are drawn and the queue
    // emptied, but their object flags wait for the next flush, as they would
    // have without this call.
    static auto draw() -> void;
    // Before VRAM or the object table changes: a flush when some queued line
    // reads them.
    static auto flushReaders() -> void {
      if(readers) flush();
    }
    // Hands the queued lines not yet handed out to the helpers, which draw
    // them while the emulation goes on; they stay queued, and the next flush
    // finishes them. The helpers stay with the frame and take each line as
    // it is queued, so the flush at the vertical blank waits for a line or
    // two at most. Only while VRAM and the object table stay as they are
    // (their writers flush) and only when no frame flag the lines are drawn
    // by can change before that flush.
    static auto startAhead() -> void;
    // Waits for lines started ahead and drops their object flags, for a
    // reset or a state load that is about to change what they read.
    static auto abandonAhead() -> void;
    // Members that render a flush of |lines| lines: 1 below eight lines,
    // else the parallel runtime's default group size, at most one per core
    // the process may use and at most MaximumFlushMembers.
    static auto flushGroup(uint32_t lines) -> uint32_t;
    // The members that draw a whole frame's lines, as the lines started
    // ahead are.
    static auto frameGroup() -> uint32_t { return flushGroup(224); }
    // A flush is at most one frame's lines: past three members, waking one
    // more helper costs more processor time than it saves in waiting.
    static constexpr uint32_t MaximumFlushMembers = 3;

    // ---- The drawing of one line: compositor, backgrounds, objects and
    // Mode 7, in compositor.cpp, background.cpp, object.cpp and mode7.cpp.
    auto render(bool field) -> void;
    auto renderBackground(const Background& layer, Source source) -> void;
    auto renderObject(const Object& layer) -> void;
    auto renderMode7(const Background& layer, Source source) -> void;
    auto renderMode7HD(const Background& layer, Source source) -> void;
    // true where the window hides the layer; all false when not enabled.
    auto layerWindow(const WindowSettings& window, bool enabled, bool out[256]) const -> void;
    auto colorWindowMask(const ColorWindow& window, uint32_t rule, bool out[256]) const -> void;
    auto composite(uint32_t x, Pixel main, Pixel sub) const -> uint16_t;
    // A hires line's two half-pixels of every column, before brightness.
    auto hiresHalves(uint16_t even[256], uint16_t odd[256]) const -> void;
    auto colorMath(uint16_t a, uint16_t b, bool halve) const -> uint16_t;
    // ---- end of the drawing of one line.

    uint32_t y;         // the index in lines, set once
    uint8_t field;      // the field being rendered
    Drawing drawing;
    bool objectsLost;   // force blank spoilt the previous line's object work
    IO io;
    uint16_t cgram[256];
    ObjectItem items[128];
    ObjectTile tiles[128];
    Pixel* mainPixels = nullptr;  // sizeLineBuffers() sets them
    Pixel* subPixels = nullptr;
    bool mainVisible[256];  // false: the main colour is forced to black
    bool mathAllowed[256];  // false: no colour math in that column
  };

  static constexpr uint32_t OutputWidth = 2304;
  static constexpr uint32_t OutputHeight = 2160;
  static constexpr uint32_t OutputPixels = OutputWidth * OutputHeight;

  PPUfast();
  ~PPUfast();
  PPUfast(const PPUfast&) = delete;
  auto operator=(const PPUfast&) -> PPUfast& = delete;

  // The objects' sticky flags as the drawn lines raise them, possibly
  // several at once (std::atomic_ref); they reach io.obj at the end of the
  // flush that completes those lines.
  struct ObjectFlags {
    bool rangeOver = false;
    bool timeOver = false;
  };

  // The HD Mode 7 scale, "Hacks/PPU/Mode7/Scale" kept to 1-8: the output
  // buffer holds the blocks of every queued position only up to scale 8.
  static auto mode7Scale() -> uint32_t;

  // ppu.cpp: the thread, the scanline loop, frame hand-over, power, latches.
  static auto threadEntry() -> void;
  auto main() -> void;
  auto scanline() -> void;
  auto step(uint32_t clocks) -> void;
  auto refresh() -> void;
  auto load() -> bool;
  auto power(bool reset) -> void;
  auto latchCounters(uint32_t x, uint32_t y) -> void;
  auto latchCounters() -> void;

  // io.cpp: the register window $2100-$213F and the memories behind it.
  auto readIO(uint32_t address, uint8_t data) -> uint8_t;
  auto writeIO(uint32_t address, uint8_t data) -> void;
  auto readOAM(uint16_t address) const -> uint8_t;
  auto writeOAM(uint16_t address, uint8_t data) -> void;
  auto updateVideoMode() -> void;
  // Each layer's tile mode and priorities, and the objects', for the
  // background mode a register record holds.
  static auto applyVideoMode(IO& io) -> void;

  // Gives every line layer buffers for the current Mode 7 scale: the large
  // HD ones only while scaling is on.
  auto sizeLineBuffers() -> void;

  // mode7.cpp: the run table of a flush batch, built before it renders.
  auto prepareMode7Runs() -> void;
  auto buildMode7Runs() -> void;

  // serialization.cpp: 67,595 bytes; empties the queue in every mode: a
  // save draws the queued lines first, a load drops them.
  auto serialize(molv::serializer& s) -> void;

  PPUcounter counter;         // scanline callback stays empty
  bool reservedFlag = false;  // saved and loaded, nothing else
  bool overscanLatch = false;
  bool hiresLatch = false;
  bool hdLatch = false;
  bool supersampleLatch = false;
  // The objects of a line are found and their tiles fetched on the line
  // before; force blank at any time during that line stops both, so the
  // next line shows no objects. Line granularity: a blank that covers only
  // part of the search or fetch loses all of them here.
  bool blankDuringLine = false;
  bool objectsLost = false;   // for the current line
  // The background mode as the current line began. The frame's width is
  // decided at line starts, so a line whose mode turns hires or back inside
  // it is drawn whole in this one; what follows the change inside the line
  // is the dot-based renderer's.
  uint8_t lineStartMode = 0;
  // Force blank as the current line began. A blank turned on inside a line
  // (and often off again before its end, as a split screen does around its
  // register changes) lands either side of the snapshot by a few clocks:
  // only a blank that was already on as the line began blanks it whole.
  bool lineStartBlank = false;
  Latch latch;
  IO io;
  uint16_t vram[32768];       // always 64 KiB
  uint16_t cgram[256];
  OAMObject oam[128];         // y stored as written + 1
  uint16_t* output = nullptr;
  uint16_t* lightTable[16] = {};
  uint32_t itemLimit = 32;
  uint32_t tileLimit = 34;
  Line lines[240];            // lines[0] is never queued
  std::unique_ptr<Pixel[]> linePixels;  // the lines' layer buffers
  uint32_t lineEntries = 0;   // entries of each of them
  uint32_t previousPitch = 0;   // in pixels
  uint32_t previousWidth = 0;
  uint32_t previousHeight = 0;
  Mode7RunTable mode7Runs;
  ObjectFlags drawnFlags;
  // Whether lines are started ahead: on a machine with no core to spare the
  // helpers only take the processor from the emulation, and frames are
  // quicker without.
  TimedChoice aheadChoice;
  bool frameQueued = false;   // some line of this frame was queued
  WorkerGroup workers;        // the helpers of the flush

  // How each line of the current frame was last drawn (Layout bits; 0: not
  // this frame). A frame's hires or HD state can become known only after
  // some of its lines were flushed; refresh converts those lines to the
  // frame's final layout.
  enum Layout : uint8_t { Drawn = 1, Wide = 2, HD = 4, Field0 = 8, Field1 = 16 };
  uint8_t lineLayout[240] = {};

private:
  // The register window's view of this renderer (io.cpp).
  friend struct FastChip;
  auto vramIndex(uint16_t address) const -> uint16_t;
  auto writeVRAM(bool high, uint8_t data) -> void;
  auto writeOAMData(uint8_t data) -> void;
  auto selectFirstObject() -> void;
  auto reloadOamAddress() -> void;
  auto activeDisplay() const -> bool;
  auto drawingPart() const -> bool;
  auto stepMosaic() -> void;
  auto adoptFrameLayout() -> void;
};

extern PPUfast ppufast;

}
