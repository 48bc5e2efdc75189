// The compositor against the plain drawing of the same tree: random trees, random changes
// (texts, colours, sizes, images made and freed, presses, selections, the window's scale) and
// random animation times. After every step the layers blended together are the tree drawn
// whole, within 2 a channel (a moved or scaled isolated view drawn as its picture moved or
// scaled, as the renderer shows it).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dispatch/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UiHost.h"
#include "PictureCompare.h"

namespace qv::view {
namespace {

using Random = std::mt19937;

// Every random choice in a run comes from the one generator, in call order, so adding, dropping or
// moving a single draw changes every later choice of every seed.
double uniform(Random& r, double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(r); }
// Gives 0 to n - 1, so n must be at least 1.
int pick(Random& r, int n) { return std::uniform_int_distribution<int>(0, n - 1)(r); }
bool chance(Random& r, double p) { return uniform(r, 0, 1) < p; }

// The braces fix the order of the draws, red, then green, then blue; as plain function arguments
// they could be drawn in any order.
Color randomColor(Random& r, double alpha = 1) { return {uniform(r, 0, 1), uniform(r, 0, 1), uniform(r, 0, 1), alpha}; }

// A picture with a little pattern, so that a stale one shows.
Bitmap patterned(Random& r, int width, int height) {
    // The top byte is the alpha, so both colours are opaque; the low 24 bits are random.
    const std::uint32_t a = 0xff000000u | std::uint32_t(r() & 0xffffff);
    const std::uint32_t b = 0xff000000u | std::uint32_t(r() & 0xffffff);
    const int stride = bitmapStrideForWidth(width);
    // Rows lie a stride apart, counted in bytes, so a pixel is found at y * stride + x * 4.
    std::vector<std::uint8_t> pixels(std::size_t(stride) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Squares of four pixels: at y 0, x 0 to 3 give b (0 is even) and x 4 to 7 give a.
            const std::uint32_t p = ((x / 4 + y / 4) % 2) ? a : b;
            // Copied as bytes, since the buffer holds bytes and not 32-bit values.
            std::memcpy(pixels.data() + std::size_t(y) * stride + std::size_t(x) * 4, &p, 4);
        }
    }
    return Bitmap(width, height, stride, std::move(pixels));
}

// The model a tree is built from: what the random changes change.
struct Node {
    // The order matters twice: the first four are the leaves randomNode may pick at depth 0, and
    // describe looks its names up by this value.
    enum class Kind { text, shape, image, painter, vstack, hstack, zstack, animated, button };
    Kind kind = Kind::text;
    std::string string;
    double size = 12;
    Color color;
    Color other;
    double width = 20, height = 20;
    int image = 0;  // into Model::images
    bool target = false;  // an animation's
    // Set in randomNode for animations and buttons only, from Model::ids so that no two nodes
    // share one; the press step finds its button by it.
    std::string id;
    // Effects.
    double padding = 0;
    // An effect at its default is skipped by build, so a node without effects is its bare view.
    double opacity = 1;
    double scale = 1;
    Point offset{};
    std::optional<Shadow> shadow;
    bool ownLayer = false;
    bool clip = false;
    std::vector<Node> children;
};

// Views built from the model keep a reference to it, so it must outlive the host that shows them.
struct Model {
    Node root;
    // A freed image leaves its slot empty instead of being erased, so the indices held by the
    // nodes stay right.
    std::vector<std::optional<Bitmap>> images;
    int ids = 0;
};

// Depth falls by one a level and at 0 only leaves are picked, which ends the recursion.
Node randomNode(Random& r, Model& m, int depth) {
    Node n;
    const int leafKinds = 4, kinds = depth > 0 ? 9 : leafKinds;
    n.kind = Node::Kind(pick(r, kinds));
    // Seven in ten are opaque; the rest have an alpha from 0.3 up, so that blending over what lies
    // behind is tried too.
    n.color = randomColor(r, chance(r, 0.7) ? 1 : uniform(r, 0.3, 1));
    n.other = randomColor(r);
    n.size = uniform(r, 8, 20);
    n.width = std::round(uniform(r, 6, 50));
    n.height = std::round(uniform(r, 6, 40));
    static const char* const kWords[] = {"GO", "PLAY", "Quorvale", "9", "BEST 1,234", "RUN IT BACK", "ok"};
    n.string = kWords[pick(r, 7)];
    if (n.kind == Node::Kind::image) {
        // The index is taken before the push, when the size is still the place the new image will
        // get. Sides are 8, 16 or 24 pixels.
        n.image = int(m.images.size());
        m.images.push_back(patterned(r, 8 + pick(r, 3) * 8, 8 + pick(r, 3) * 8));
    }
    if (n.kind == Node::Kind::vstack || n.kind == Node::Kind::hstack || n.kind == Node::Kind::zstack) {
        const int count = 1 + pick(r, 3);
        for (int i = 0; i < count; ++i) n.children.push_back(randomNode(r, m, depth - 1));
    }
    if (n.kind == Node::Kind::animated || n.kind == Node::Kind::button) {
        // Exactly one child, which animatedLook reads as children[0] without checking.
        n.children.push_back(randomNode(r, m, depth - 1));
        n.id = "n" + std::to_string(m.ids++);
        n.target = chance(r, 0.5);
    }
    if (chance(r, 0.3)) n.padding = std::round(uniform(r, 1, 8));
    if (chance(r, 0.15)) n.opacity = uniform(r, 0.3, 1);
    if (chance(r, 0.15)) n.scale = uniform(r, 0.8, 1.2);
    if (chance(r, 0.15)) n.offset = {std::round(uniform(r, -10, 10)), std::round(uniform(r, -10, 10))};
    if (chance(r, 0.2)) n.shadow = Shadow{randomColor(r, uniform(r, 0.3, 0.9)), uniform(r, 0, 8), {0, std::round(uniform(r, 0, 3))}};
    if (chance(r, 0.25)) n.ownLayer = true;
    if (chance(r, 0.1)) n.clip = true;
    return n;
}

bool isolated(const Node& n) { return n.ownLayer || n.kind == Node::Kind::animated || n.kind == Node::Kind::button; }

// Whether the renderer moves or scales the node's picture: resampled, off the pixel grid.
bool transformed(const Node& n) {
    // Must agree with the switch in animatedLook, whose case 0 scales the look. If the two part
    // ways, keepComparable leaves in trees whose pictures are resampled twice.
    const bool scaledLook = (n.kind == Node::Kind::animated || n.kind == Node::Kind::button) && n.image % 3 == 0;
    return isolated(n) && (n.scale != 1 || n.offset.x != 0 || n.offset.y != 0 || scaledLook);
}

// Looks at everything below the node but not at the node itself, which callers ask about
// separately.
bool hasIsolated(const Node& n) {
    return std::any_of(n.children.begin(), n.children.end(), [](const Node& c) { return isolated(c) || hasIsolated(c); });
}

// Leaves out what the window and the plain drawing cannot agree on to the pixel: a picture
// inside a moved or scaled picture (the window resamples each on its own, the plain drawing
// both together), and a clip around a picture (the window cuts a resampled picture at its
// own pixels).
void keepComparable(Node& n, bool insideTransformed = false) {
    // The node loses its own picture but stays in the tree: an animation or a button becomes a
    // plain zstack around the same child, and keeps its id.
    if (insideTransformed && isolated(n)) {
        n.ownLayer = false;
        if (n.kind == Node::Kind::animated || n.kind == Node::Kind::button) n.kind = Node::Kind::zstack;
    }
    // Worked out after the node may have lost its picture, yet still true for everything below a
    // transformed ancestor, because insideTransformed is carried down.
    const bool inside = insideTransformed || transformed(n);
    for (Node& c : n.children) keepComparable(c, inside);
    // Comes after the children, which may just have lost their own pictures; a clip around a child
    // that is now drawn in place can stay.
    if (hasIsolated(n) || isolated(n)) n.clip = false;
}

// Declared ahead because build and animatedLook call each other.
AnyView build(const Node& n, const Model& m);

// The look of an animation or a press at `s` (0 ... 1, past either end while a spring
// overshoots): what the screens animate, a glow, a rim, a fill, an opacity and a scale.
AnyView animatedLook(const Node& n, const Model& m, double s) {
    // Colours, alphas and the rim's width follow the clamped t, so an overshoot cannot push them
    // out of range, while the scale follows s itself. At s = 1.1, t is 1 and the rim 3 wide, but
    // the scale is 0.96 + 0.044 = 1.004.
    const double t = std::clamp(s, 0.0, 1.0);
    const Color rim{n.other.r, n.other.g, n.other.b, 0.3 + 0.7 * t};
    AnyView look = build(n.children[0], m)
                       .padding(4)
                       .background(shape(Shape::roundedRect(6), {.fill = Paint::solid(n.color.withAlpha(0.6 + 0.35 * t)),
                                                                 .rim = Paint::solid(rim),
                                                                 .rimWidth = 1.5 + 1.5 * t})
                                       .shadow(n.other.withAlpha(0.5 * t), 4 + 6 * t));
    switch (n.image % 3) {
        case 0: return look.scaleEffect(0.96 + 0.04 * s);
        case 1: return look.opacity(0.4 + 0.6 * t);
        default: return look;
    }
}

// Turns the node and its subtree, as they stand now, into a view; nothing is kept between calls,
// so a changed node shows only once the tree is built again.
AnyView build(const Node& n, const Model& m) {
    AnyView v;
    switch (n.kind) {
        case Node::Kind::text:
            v = text(n.string, TextSpec{.style = {.font = {FontFace::bold, n.size}}, .color = n.color});
            break;
        case Node::Kind::shape:
            v = shape(n.image % 2 ? Shape::capsule() : Shape::roundedRect(4),
                      {.fill = Paint::solid(n.color), .rim = Paint::solid(n.other), .rimWidth = 2})
                    .frame(n.width, n.height);
            break;
        case Node::Kind::image:
            // An empty slot gives a fill in a frame of the same size, so freeing an image changes
            // the picture but not the layout.
            v = m.images[std::size_t(n.image)] ? image(*m.images[std::size_t(n.image)]).frame(n.width, n.height)
                                               : colorFill(n.other).frame(n.width, n.height);
            break;
        case Node::Kind::painter:
            v = paintOf(
                    [](Canvas& c, Rect r, Color fill, Color ring) {
                        c.setFillColor(ring);
                        c.fillEllipse(r);
                        c.setFillColor(fill);
                        c.fillEllipse(r.insetBy(r.width / 4, r.height / 4));
                    },
                    n.color, n.other)
                    .frame(n.width, n.height);
            break;
        case Node::Kind::vstack:
        case Node::Kind::hstack:
        case Node::Kind::zstack: {
            std::vector<AnyView> children;
            for (const Node& c : n.children) children.push_back(build(c, m));
            v = n.kind == Node::Kind::vstack   ? vstack(std::move(children), 4)
                : n.kind == Node::Kind::hstack ? hstack(std::move(children), 4)
                                               : zstack(std::move(children));
            break;
        }
        case Node::Kind::animated: {
            // The look is called again as the animation runs, so it holds the node by value and
            // keeps the look it was built with while the steps change the original. The model is
            // held by reference, so images are read as they are at the call.
            const Node copy = n;
            v = animated(n.target ? 1 : 0, Animation::spring(0.3, 0.7), [copy, &m](double s) { return animatedLook(copy, m, s); })
                    .id(n.id);
            break;
        }
        case Node::Kind::button: {
            const Node copy = n;
            // The press amount takes the place of the animation's value; it moves when the test
            // sends pointer events, not when the node's target flips.
            v = button([] {}, [copy, &m](const ButtonState& s) { return animatedLook(copy, m, s.pressAmount); },
                       {.pressAnimation = Animation::spring(0.25, 0.6)})
                    .id(n.id);
            break;
        }
    }
    // Each call wraps the result of the one before, so the order is part of the picture: the
    // shadow is of the padded view, the clip goes around the shadow, the offset is applied outside
    // the scale, and ownLayer encloses all of it.
    if (n.padding > 0) v = v.padding(n.padding);
    if (n.shadow) v = v.shadow(n.shadow->color, n.shadow->radius, n.shadow->offset);
    if (n.clip) v = v.clipShape(Shape::roundedRect(5));
    if (n.scale != 1) v = v.scaleEffect(n.scale);
    if (n.offset.x != 0 || n.offset.y != 0) v = v.offset(n.offset);
    if (n.opacity != 1) v = v.opacity(n.opacity);
    if (n.ownLayer) v = v.ownLayer();
    return v;
}

// The tree as text, for a failure's message.
std::string describe(const Node& n, int depth = 0) {
    // In the order of Node::Kind; a new kind needs its name at the same place.
    static const char* const kKinds[] = {"text", "shape", "image", "painter", "vstack", "hstack", "zstack", "animated", "button"};
    std::string s(std::size_t(depth) * 2, ' ');
    s += kKinds[int(n.kind)];
    if (n.kind == Node::Kind::text) s += " \"" + n.string + "\"";
    if (!n.id.empty()) s += " #" + n.id + (n.target ? " on" : " off") + " look " + std::to_string(n.image % 3);
    if (n.padding > 0) s += " padding " + std::to_string(n.padding);
    if (n.shadow) s += " shadow " + std::to_string(n.shadow->radius);
    if (n.clip) s += " clip";
    if (n.scale != 1) s += " scale " + std::to_string(n.scale);
    if (n.offset.x != 0 || n.offset.y != 0) s += " offset " + std::to_string(n.offset.x) + "," + std::to_string(n.offset.y);
    if (n.opacity != 1) s += " opacity " + std::to_string(n.opacity);
    if (n.ownLayer) s += " ownLayer";
    s += "\n";
    for (const Node& c : n.children) s += describe(c, depth + 1);
    return s;
}

// Lists parents before their children. The pointers reach into the children vectors and hold only
// while no node is added or removed.
void collect(Node& n, std::vector<Node*>& out) {
    out.push_back(&n);
    for (Node& c : n.children) collect(c, out);
}

// The parameter is the seed of the run.
class CompositorDifferential : public ::testing::TestWithParam<unsigned> {};

TEST_P(CompositorDifferential, TheCompositeIsTheTreeDrawnWhole) {
    // The tree and all steps follow from the seed, so a failing seed can be run again alone. The
    // distributions are left to the standard library, so another library may give other trees.
    Random r(GetParam());
    Model model;
    model.root = randomNode(r, model, 4);
    // Whatever kind was drawn, the root becomes a stack with at least three children, so no seed
    // tests a lone leaf. Its effects stay as drawn.
    model.root.kind = Node::Kind::vstack;
    while (model.root.children.size() < 3) model.root.children.push_back(randomNode(r, model, 3));
    // Once is enough: the steps change texts, colours, sizes, targets and bitmaps, none of which
    // makes a node isolated, moved or scaled.
    keepComparable(model.root);
    // Time stands still except where the loop advances it, so both drawings of a step show the
    // same moment.
    ManualClock clock;
    UiHost host({.windowPoints = {200, 150}, .clock = clock.clock()});
    const Color backdrop = randomColor(r);
    host.setBackground([backdrop] { return colorFill(backdrop); });
    // The body reads the model at each build, so a step only has to change the model and
    // invalidate the host.
    host.setScreen("random", [&model] { return build(model.root, model); }, false);
    host.update();

    constexpr int kSteps = 40;
    for (int step = 0; step < kSteps; ++step) {
        // Any node may be picked, also one that does not show the change, such as a new string on
        // a shape; the drawings must agree then too.
        std::vector<Node*> nodes;
        collect(model.root, nodes);
        Node& n = *nodes[std::size_t(pick(r, int(nodes.size())))];
        std::string change;
        // Cases 0 to 6 have one chance in nine each; 7 and 8 both fall to the default, so time
        // alone moves on in two steps of nine.
        switch (pick(r, 9)) {
            case 0:
                n.string = n.string == "GO" ? "GONE" : "GO";
                change = "text";
                break;
            case 1:
                n.color = randomColor(r, n.color.a);
                change = "colour";
                break;
            case 2:
                n.width = std::round(uniform(r, 6, 50));
                n.padding = std::round(uniform(r, 0, 6));
                change = "size";
                break;
            case 3: {
                // An image freed and another made, of the same size, likely where it lay.
                const std::size_t i = std::size_t(pick(r, std::max(1, int(model.images.size()))));
                if (i < model.images.size()) {
                    const std::optional<Bitmap>& old = model.images[i];
                    // Read before the reset, as old refers to the slot itself.
                    const int w = old ? old->width() : 16, h = old ? old->height() : 16;
                    model.images[i].reset();
                    host.invalidate();
                    // A frame with the fill in the image's place, before the new pixels arrive. A
                    // picture kept by its address or size alone would show the old pattern
                    // afterwards.
                    host.update();
                    model.images[i] = patterned(r, w, h);
                }
                change = "image";
                break;
            }
            case 4:
                n.target = !n.target;
                change = "selection";
                break;
            case 5: {
                // A press or a release of a button.
                std::vector<Node*> buttons;
                for (Node* b : nodes) {
                    if (b->kind == Node::Kind::button) buttons.push_back(b);
                }
                if (!buttons.empty()) {
                    Node& b = *buttons[std::size_t(pick(r, int(buttons.size())))];
                    // Presses and releases are not paired: a release may come without a press, or
                    // over another button than the one held down.
                    if (const std::optional<Element> e = host.find(b.id)) {
                        host.pointer(chance(r, 0.5) ? PointerPhase::down : PointerPhase::up, e->center());
                    }
                }
                change = "press";
                break;
            }
            case 6: {
                // At 1.5 whole points can fall between pixels: 3 points are 4.5 pixels. The size
                // in points stays the same.
                static const double kScales[] = {1, 2, 1.5};
                host.resize(host.windowPoints(), kScales[pick(r, 3)]);
                change = "scale";
                break;
            }
            default:
                change = "time";
                break;
        }
        // Only time moving on, the tree is laid out again as it stands (its animations' frames).
        const bool timeOnly = change == "time";
        // The model was changed without the host's knowledge, so it has to be told to build again.
        if (!timeOnly) host.invalidate();
        // At most 0.08 seconds, short beside the springs' 0.25 and 0.3, so that steps often land
        // in the middle of a movement.
        clock.advance(uniform(r, 0, 0.08));
        host.update();
        if (timeOnly) {
            // Laid out as it stood, it is laid out as if built anew.
            const std::vector<Element> asItStood = host.elements();
            // The clock is not advanced here, so a difference can come only from building anew and
            // not from an animation having moved.
            host.invalidate();
            host.update();
            // Stops the test on a mismatch, since the loop below uses the old count to index the
            // new list.
            ASSERT_EQ(host.elements().size(), asItStood.size()) << "step " << step;
            for (std::size_t i = 0; i < asItStood.size(); ++i) {
                // Compared exactly: the same layout from the same input leaves no room for
                // rounding.
                const Rect a = host.elements()[i].rect, b = asItStood[i].rect;
                EXPECT_TRUE(a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height)
                    << "step " << step << ", " << asItStood[i].identifier;
            }
        }
        const Bitmap composed = host.composite(), whole = host.drawnWhole();
        const int differing = testing::pixelsDiffering(composed, whole);
        EXPECT_EQ(differing, 0) << "step " << step << " after a change of " << change << " at scale " << host.scale()
                                << " of\n"
                                << describe(model.root);
        // The run ends at the first difference, so the message and the dumped pictures belong to
        // the step where it appeared. All seeds write the same two file names, so dump with one
        // seed at a time.
        if (differing) {
            if (const char* dir = std::getenv("QV_DIFFERENTIAL_DUMP")) {
                writePng(composed, std::string(dir) + "/composed.png");
                writePng(whole, std::string(dir) + "/whole.png");
            }
            break;
        }
    }
}

// The end of the range is left out: seeds 1 to 8.
INSTANTIATE_TEST_SUITE_P(Seeds, CompositorDifferential, ::testing::Range(1u, 9u));

}  // namespace
}  // namespace qv::view
