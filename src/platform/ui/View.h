#pragma once

#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/canvas/Canvas.h"
#include "platform/ui/Affine.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ContentKey.h"
#include "platform/ui/LayoutGeometry.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Text.h"

namespace qv::view {

class View;
class LayoutContext;
class DrawContext;

// What an element is, as the element tree reports it.
enum class Role { none, group, text, image, button, slider, toggle, picker, progress, scrollView, dialog };
const char* roleName(Role role);

// The keyboard actions of a screen: Return presses the default action, Escape the cancel one.
enum class Shortcut { none, defaultAction, cancelAction };

// Values inherited down the tree, like a font set on a button's label.
struct Environment {
    std::optional<Font> font;
    std::optional<Color> foreground;
    std::optional<double> kerning;
    bool enabled = true;
};

// Changes to the environment a view hands its subtree.
struct EnvironmentChange {
    std::optional<Font> font;
    std::optional<Color> foreground;
    std::optional<double> kerning;
    bool disable = false;
};

// What the element tree reports of a view that has an identifier (or a label).
struct AccessibilityInfo {
    std::string identifier;
    std::string label;
    std::optional<Role> role;          // otherwise the view's own
    std::optional<std::string> value;  // otherwise the view's own
    std::optional<bool> selected;
    bool hidden = false;               // leaves the element (and its subtree) out of the tree
};

enum class PointerPhase { down, move, up, cancel };

// Per-element state that outlives rebuilds of the view tree (a button's pressed state, a
// scroll offset), keyed by the element's identifier or, without one, its place in the tree.
// Entries not touched by a layout pass are dropped after it.
class StateStore {
public:
    template <class T>
    T& get(const std::string& key) {
        Entry& e = entries_[key];
        e.generation = generation_;
        if (!e.value.has_value() || e.value.type() != typeid(T)) e.value = T{};
        return *std::any_cast<T>(&e.value);
    }
    void beginPass() { ++generation_; }
    void sweep();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::any value;
        unsigned generation = 0;
    };
    std::unordered_map<std::string, Entry> entries_;
    unsigned generation_ = 0;
};

// A node of the retained view tree. Views are built by the builder functions below (usually
// through AnyView), measured with proposals, placed into window rectangles, drawn and asked
// for hits. Rebuilding a screen builds a fresh tree; lasting state goes through StateStore.
class View {
public:
    virtual ~View() = default;

    // The size the view wants for a proposal (cached per layout pass; kept over the passes of
    // one measure epoch when nothing under the view measures anew each pass).
    Size measure(Proposal proposal, LayoutContext& ctx);
    // Names the view's lasting state after its place in the tree (an explicit key or an
    // identifier wins), and its children's below it. Run on every fresh tree before layout;
    // views that build children during layout name them themselves.
    void assignKeys(const std::string& path);
    // Gives the view its rectangle in window points and places its children.
    void layout(Rect frame, LayoutContext& ctx);
    // Draws the view with its effects (opacity, scale, shadows, clip).
    void draw(DrawContext& ctx);

    Rect frame() const { return frame_; }
    const std::string& key() const { return key_; }
    bool enabled() const { return enabled_; }
    const Environment& environment() const { return env_; }

    // Children in drawing order (back to front).
    virtual void forEachChild(const std::function<void(View&)>& visit) { (void)visit; }
    // Where the view's children may be seen and hit (a scroll view's viewport); none: anywhere.
    virtual std::optional<Rect> childClip() const { return std::nullopt; }

    // Pointer handling: an interactive view receives the pointer from the press on.
    virtual bool interactive() const { return false; }
    virtual void pointer(PointerPhase phase, Point at, LayoutContext& ctx) { (void)phase, (void)at, (void)ctx; }
    // Scrolls by `dy` points (wheel); false when the view does not scroll.
    virtual bool scrollBy(double dy, LayoutContext& ctx) { (void)dy, (void)ctx; return false; }
    virtual Shortcut shortcut() const { return Shortcut::none; }
    // Performs the view's action as a keyboard shortcut does (posted to `ctx`, see perform).
    virtual void activate(LayoutContext& ctx) { (void)ctx; }

    virtual Role role() const { return Role::none; }
    virtual std::string value() const { return {}; }
    virtual bool selected() const { return false; }
    // The view's own visible text (a text element's string).
    virtual std::string ownText() const { return {}; }
    virtual bool isSpacer() const { return false; }
    // Whether the view's size may change from one layout pass to the next with nothing
    // rebuilt: it builds its children during layout (an animation, a timeline, a control) or
    // measures by what has scrolled into view.
    virtual bool measuresAnew() const { return false; }
    virtual bool isModal() const { return false; }

    // Compositing. A view that draws something itself says so and digests what decides its
    // pixels (beyond its type and frame, which the compositor adds); a view whose look
    // changes on its own (a pressed button, an animation) is isolated: it becomes a picture
    // of its own that the renderer moves, scales and fades.
    virtual bool drawsContent() const { return false; }
    virtual void hashContent(ContentHasher& h) const { (void)h; }
    virtual bool isolated() const { return ownLayer; }
    // How far the view's own drawing may reach past its frame (a custom painter's glow).
    virtual double paintOverflow() const { return 0; }

    // Modifiers that live on the view itself.
    AccessibilityInfo accessibility;
    EnvironmentChange environmentChange;
    double opacity = 1;
    double scale = 1;                  // about the centre
    // Drawn moved by this much, after the scale. Layout and pointer hits stay where the frame
    // is: a moving decoration whose picture the renderer places.
    Point offset{};
    // A picture of its own, kept while its content stays, that the renderer moves and fades.
    bool ownLayer = false;
    std::vector<Shadow> shadows;       // cast by everything drawn inside
    std::optional<Shape> clipShape;
    bool hidden = false;               // takes its space but draws nothing and is not an element
    // False: drawn as it is, but neither it nor anything inside takes a click, a key or the
    // wheel (a menu fading out keeps its look).
    bool hitTesting = true;
    std::optional<std::string> explicitKey;
    Shortcut boundShortcut = Shortcut::none;  // pressed on the first interactive view inside

    // The area the view may draw on, its shadows and its children's included.
    Rect visualBounds();
    // Its offset and scale (about its centre): from its own points to its parent's.
    Affine rendererTransform() const;

protected:
    virtual Size sizeThatFits(Proposal proposal, LayoutContext& ctx) = 0;
    // Places the children inside `frame` (the view's own rectangle, already stored).
    virtual void place(Rect frame, LayoutContext& ctx) { (void)frame, (void)ctx; }
    // Draws the view's own content and then its children.
    virtual void paint(DrawContext& ctx);
    // Draws the view as the window shows an isolated one (DrawContext::isolatedAsPictures).
    void drawAsPicture(DrawContext& ctx);

    Rect frame_{};
    std::string key_;
    bool enabled_ = true;
    Environment env_;

private:
    struct CachedSize {
        Proposal proposal;
        Size size;
    };
    static constexpr std::size_t kMeasuresKept = 16;
    std::vector<CachedSize> cache_;
    unsigned cachePass_ = 0;
    std::uint64_t cacheEpoch_ = 0;
    // Nothing in its subtree measures anew (found when keys are named).
    bool settled_ = false;
};

// Takes the opacity, scale and offset that an isolated view hands to the renderer, which
// moves, scales and fades its picture, off the views that have them (the view itself and the
// plain wrappers down to its content: each the one child of the last, filling its frame, and
// not isolated itself), and puts them back when it goes.
class RendererEffects {
public:
    explicit RendererEffects(View& isolated);
    ~RendererEffects();
    RendererEffects(const RendererEffects&) = delete;
    RendererEffects& operator=(const RendererEffects&) = delete;

    Affine place;        // from the picture's points to where the view shows it
    double opacity = 1;  // of the picture

private:
    struct Taken {
        View* view;
        double opacity, scale;
        Point offset;
    };
    std::vector<Taken> taken_;
};

// The rectangle on the pixel grid (`scale` pixels a point) around `r`.
Rect onPixelGrid(Rect r, double scale);

// The services and the running state of one layout pass.
class LayoutContext {
public:
    LayoutContext(TextCache& text, StateStore& state, double now) : text(text), state(state), now(now) {}

    TextCache& text;
    StateStore& state;
    double now;
    unsigned pass = 0;
    // The passes of one epoch lay out the same views with the same texts and environment (only
    // time has moved on): a subtree in which nothing measures anew keeps its sizes over them.
    std::uint64_t epoch = 0;
    Environment env;
    // The soonest time at which something on screen wants the next frame (animations,
    // timelines); infinite when the picture is at rest.
    double nextFrame = kInfinity;
    // Set by views whose look changed outside a layout pass (pressed, dragged): the tree is
    // laid out again.
    bool changed = false;
    // Set by a view that laid its own children out again outside a layout pass (a scroll
    // view scrolled): the tree is drawn again as it stands.
    bool moved = false;
    // While a scroll view measures and places its content: the part it shows, in points
    // from the content's top-left corner (lazy stacks lay out only the rows near it).
    std::optional<Rect> viewport;

    void requestFrame(double at) { nextFrame = std::min(nextFrame, at); }

    // A control's action, to run once the input that fired it has been dispatched: an action
    // may replace the screen, and with it the view tree that is being walked.
    void perform(std::function<void()> action) {
        if (action) actions.push_back(std::move(action));
    }
    std::vector<std::function<void()>> actions;
};

// The part of a tree one drawing pass paints: the compositor paints a tree as several
// pictures, each view's own drawing into one of them, and isolated views apart.
struct ComposeFilter {
    const std::unordered_map<const View*, int>* surfaceOf = nullptr;
    // Bit s set: the view or a view below it draws into picture s (63: any from 63 on).
    const std::unordered_map<const View*, std::uint64_t>* reach = nullptr;
    int surface = 0;

    static std::uint64_t bit(int surface) { return std::uint64_t(1) << std::min(surface, 63); }
    // Whether the pass goes into the view at all.
    bool admits(const View& v) const;
    // Whether the view's own drawing belongs to this pass.
    bool owns(const View& v) const;
};

// The canvas and the running state of one drawing pass.
class DrawContext {
public:
    DrawContext(Canvas& canvas, double scale) : canvas(canvas), scale(scale) {}

    Canvas& canvas;
    double scale;  // pixels per point
    std::vector<Shadow> shadows;
    // The part of the window still visible through the clips above, in the points of the view
    // being drawn (the window's, moved and scaled as the views above move and scale it).
    Rect visible{0, 0, kInfinity, kInfinity};
    // None: everything is painted.
    const ComposeFilter* filter = nullptr;
    // Drawn as the window shows it: an isolated view (but inside something faded) as its
    // picture, moved, scaled and faded as the renderer does it; the view being drawn so.
    bool isolatedAsPictures = false;
    const View* picture = nullptr;
    bool faded = false;  // something above is faded as a whole
    bool ownsContent(const View& v) const { return !filter || filter->owns(v); }
};

}  // namespace qv::view
