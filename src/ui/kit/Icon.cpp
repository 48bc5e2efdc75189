/*
 * Maps symbol names to icons and draws them as vector shapes. iconNamed() turns a name into an
 * Icon, and drawIcon() paints that icon around a centre point in one colour. Shapes are written in
 * units of a seventeenth of the point size, so they scale together with their strokes; y grows
 * downwards. The drawing state is set up once, the switch adjusts it per icon, and a single
 * restore at the end undoes it.
 */
#include "ui/kit/Icon.h"

#include <cmath>
#include <utility>

namespace qv::kit {

std::optional<Icon> iconNamed(std::string_view systemImage) {
    static constexpr std::pair<std::string_view, Icon> kNames[] = {
        {"chevron.left", Icon::chevronLeft},
        {"chevron.right", Icon::chevronRight},
        {"xmark", Icon::xmark},
        {"play.fill", Icon::play},
        {"pause.fill", Icon::pause},
        {"bolt.fill", Icon::bolt},
        {"infinity", Icon::infinity},
        {"trophy.fill", Icon::trophy},
        {"clock.arrow.circlepath", Icon::clockArrow},
        {"gearshape.fill", Icon::gear},
        {"hourglass", Icon::hourglass},
        {"house.fill", Icon::house},
        {"arrow.counterclockwise", Icon::arrowCounterclockwise},
        {"music.note", Icon::musicNote},
        {"speaker.wave.2.fill", Icon::speakerWave},
        {"checkmark", Icon::checkmark},
        {"doc.on.doc", Icon::docOnDoc},
        {"square.and.arrow.up", Icon::squareAndArrowUp},
    };
    // A plain search through a short table. Names must match exactly, including case and suffix:
    // "play" is not found, "play.fill" is.
    for (const auto& [name, icon] : kNames) {
        if (name == systemImage) return icon;
    }
    return std::nullopt;
}

void drawIcon(Canvas& canvas, Icon icon, Point centre, double pointSize, Color c) {
    // Proportions of a bold symbol: about 0.8 of the point size tall, strokes 0.15 thick.
    const double u = pointSize / 17;
    // At 17 points one unit is one point: the chevrons are 14 units tall (0.82 of the size) and
    // the default stroke of 2.6 is 0.15 of it.
    const double x = centre.x, y = centre.y;
    canvas.save();
    canvas.setStrokeColor(c);
    canvas.setFillColor(c);
    canvas.setLineWidth(2.6 * u);
    canvas.setLineCap(LineCap::round);
    canvas.setLineJoin(LineJoin::round);
    Path p;
    // Each case ends in a break, not a return, so that the restore after the switch is reached.
    switch (icon) {
        case Icon::chevronLeft:
            p.moveTo({x + 3 * u, y - 7 * u});
            p.lineTo({x - 4 * u, y});
            p.lineTo({x + 3 * u, y + 7 * u});
            canvas.stroke(p);
            break;
        case Icon::chevronRight:
            p.moveTo({x - 3 * u, y - 7 * u});
            p.lineTo({x + 4 * u, y});
            p.lineTo({x - 3 * u, y + 7 * u});
            canvas.stroke(p);
            break;
        case Icon::xmark:
            p.addLine({x - 6 * u, y - 6 * u}, {x + 6 * u, y + 6 * u});
            p.addLine({x + 6 * u, y - 6 * u}, {x - 6 * u, y + 6 * u});
            canvas.stroke(p);
            break;
        case Icon::play:
            // The box reaches 5 units left and 7 right. A triangle's weight lies a third of the
            // way from its flat side, here 1 unit left of the centre; a centred box would put it 2
            // units off.
            p.addPolygon({{x - 5 * u, y - 7 * u}, {x + 7 * u, y}, {x - 5 * u, y + 7 * u}});
            canvas.fill(p);
            break;
        case Icon::pause:
            // Two bars 4 units wide with a gap of the same width between them.
            p.addRoundedRect({x - 6 * u, y - 7 * u, 4 * u, 14 * u}, 1 * u);
            p.addRoundedRect({x + 2 * u, y - 7 * u, 4 * u, 14 * u}, 1 * u);
            canvas.fill(p);
            break;
        case Icon::bolt:
            // The outline maps onto itself under a half turn: each corner has a partner with both
            // signs swapped, such as (2, -8) and (-2, 8). Move corners in pairs to keep the
            // balance.
            p.addPolygon({{x + 2 * u, y - 8 * u}, {x - 5 * u, y + 1 * u}, {x - 0.5 * u, y + 1 * u}, {x - 2 * u, y + 8 * u},
                          {x + 5 * u, y - 1 * u}, {x + 0.5 * u, y - 1 * u}});
            canvas.fill(p);
            break;
        case Icon::infinity:
            canvas.setLineWidth(2.2 * u);
            p.moveTo({x, y});
            // The end point comes first, then the two control points. The four curves run over the
            // right loop, back below it, then do the same on the left. The controls on either side
            // of the centre are opposite, such as (3, 5) and (-3, -5), so the line crosses there
            // without a kink.
            p.cubicCurveTo({x + 8 * u, y}, {x + 3 * u, y - 5 * u}, {x + 8 * u, y - 5 * u});
            p.cubicCurveTo({x, y}, {x + 8 * u, y + 5 * u}, {x + 3 * u, y + 5 * u});
            p.cubicCurveTo({x - 8 * u, y}, {x - 3 * u, y - 5 * u}, {x - 8 * u, y - 5 * u});
            p.cubicCurveTo({x, y}, {x - 8 * u, y + 5 * u}, {x - 3 * u, y + 5 * u});
            canvas.stroke(p);
            break;
        case Icon::trophy: {
            // The cup, its two handles, the stem and the foot.
            p.moveTo({x - 5 * u, y - 7 * u});
            p.lineTo({x + 5 * u, y - 7 * u});
            // The right side of the cup runs down to the middle, and the next curve climbs its
            // mirror image to the left rim.
            p.cubicCurveTo({x, y + 2 * u}, {x + 5 * u, y + 1 * u}, {x + 2 * u, y + 2 * u});
            p.cubicCurveTo({x - 5 * u, y - 7 * u}, {x - 2 * u, y + 2 * u}, {x - 5 * u, y + 1 * u});
            p.close();
            p.addRect({x - 1 * u, y + 2 * u, 2 * u, 3 * u});
            p.addRoundedRect({x - 4 * u, y + 5 * u, 8 * u, 2.5 * u}, 0.8 * u);
            canvas.fill(p);
            Path handles;
            canvas.setLineWidth(1.6 * u);
            // With y downwards, 1.57 is the bottom and 4.71 the top, so this arc bulges to the
            // left; the one below bulges to the right. Both are centred on the ends of the rim's
            // width, 3 units below it.
            handles.addArc({x - 5 * u, y - 4 * u}, 2.5 * u, 1.57, 4.71, false);
            handles.addArc({x + 5 * u, y - 4 * u}, 2.5 * u, -1.57, 1.57, false);
            canvas.stroke(handles);
            break;
        }
        case Icon::clockArrow: {
            canvas.setLineWidth(2 * u);
            // Sweeps 5.2 radians, about 298 degrees, from the upper left over the top and right to
            // the lower left. The gap stays at the left, below the arrowhead.
            p.addArc({x, y}, 7 * u, 3.6, 3.6 + 5.2, false);
            canvas.stroke(p);
            Path hands;
            hands.moveTo({x, y - 4 * u});
            hands.lineTo({x, y});
            hands.lineTo({x + 3 * u, y + 2 * u});
            canvas.stroke(hands);
            Path head;
            // The head sits over the start of the arc, near (-6.3, -3.1), and points down into the
            // gap.
            head.addPolygon({{x - 9.5 * u, y - 5 * u}, {x - 4 * u, y - 5 * u}, {x - 7.5 * u, y + 0.5 * u}});
            canvas.fill(head);
            break;
        }
        case Icon::gear: {
            for (int k = 0; k < 8; ++k) {
                // A step of an eighth of a turn.
                const double a = k * 0.7853981633974483;
                Path tooth;
                const double cx = x + 6.5 * u * std::cos(a), cy = y + 6.5 * u * std::sin(a);
                // The teeth are discs of radius 2 centred 6.5 units out, so they cover 4.5 to 8.5.
                // The ring below covers 3 to 6.2 and overlaps their inner parts, which joins them
                // to the wheel.
                tooth.addEllipse({cx - 2 * u, cy - 2 * u, 4 * u, 4 * u});
                canvas.fill(tooth);
            }
            // A ring, so the hub shows through.
            canvas.setLineWidth(3.2 * u);
            p.addEllipse({x - 4.6 * u, y - 4.6 * u, 9.2 * u, 9.2 * u});
            canvas.stroke(p);
            break;
        }
        case Icon::hourglass:
            canvas.setLineWidth(1.8 * u);
            p.addLine({x - 5 * u, y - 7.5 * u}, {x + 5 * u, y - 7.5 * u});
            p.addLine({x - 5 * u, y + 7.5 * u}, {x + 5 * u, y + 7.5 * u});
            // The two diagonals cross in the centre and form the glass between the bars.
            p.moveTo({x - 4 * u, y - 7.5 * u});
            p.lineTo({x + 4 * u, y + 7.5 * u});
            p.moveTo({x + 4 * u, y - 7.5 * u});
            p.lineTo({x - 4 * u, y + 7.5 * u});
            canvas.stroke(p);
            break;
        case Icon::house:
            // Roof and walls in one outline, with the door cut out of the bottom edge.
            p.addPolygon({{x, y - 8 * u},
                          {x + 8 * u, y - 0.5 * u},
                          {x + 6 * u, y - 0.5 * u},
                          {x + 6 * u, y + 7.5 * u},
                          {x + 1.8 * u, y + 7.5 * u},
                          {x + 1.8 * u, y + 2.5 * u},
                          {x - 1.8 * u, y + 2.5 * u},
                          {x - 1.8 * u, y + 7.5 * u},
                          {x - 6 * u, y + 7.5 * u},
                          {x - 6 * u, y - 0.5 * u},
                          {x - 8 * u, y - 0.5 * u}});
            canvas.fill(p);
            break;
        case Icon::arrowCounterclockwise: {
            // Most of a circle from the top round to the upper left, the head at the top
            // pointing left: the way the arrow turns.
            canvas.setLineWidth(2.2 * u);
            // Starts at the top of the circle, at (0, -5.5), the height at which the head's tip
            // and the middle of its base lie. If the circle moves, the head has to move with it.
            p.addArc({x, y + 0.5 * u}, 6 * u, -1.5707963267948966, -1.5707963267948966 + 5.2, false);
            canvas.stroke(p);
            Path head;
            head.addPolygon({{x - 3.8 * u, y - 5.5 * u}, {x + 0.8 * u, y - 9 * u}, {x + 0.8 * u, y - 2 * u}});
            canvas.fill(head);
            break;
        }
        case Icon::musicNote: {
            p.addEllipse({x - 6.2 * u, y + 2 * u, 6.4 * u, 5.2 * u});
            canvas.fill(p);
            canvas.setLineWidth(1.9 * u);
            Path stem;
            // The stem starts inside the note's head, and half its width keeps it just within the
            // head's right edge at 0.2, so no step shows.
            stem.moveTo({x - 0.8 * u, y + 4.5 * u});
            stem.lineTo({x - 0.8 * u, y - 7.5 * u});
            // The flag continues the stem's path, so the corner between them gets the round join.
            stem.cubicCurveTo({x + 5.5 * u, y - 1.5 * u}, {x + 2 * u, y - 6 * u}, {x + 6 * u, y - 4.5 * u});
            canvas.stroke(stem);
            break;
        }
        case Icon::speakerWave: {
            // The speaker, then two sound waves to its right.
            const double sx = x - 1.5 * u;
            p.addPolygon({{sx - 6.5 * u, y - 2.6 * u},
                          {sx - 3.5 * u, y - 2.6 * u},
                          {sx + 0.5 * u, y - 6.8 * u},
                          {sx + 0.5 * u, y + 6.8 * u},
                          {sx - 3.5 * u, y + 2.6 * u},
                          {sx - 6.5 * u, y + 2.6 * u}});
            canvas.fill(p);
            canvas.setLineWidth(1.7 * u);
            Path waves;
            // Both waves are centred on the speaker's front edge and open 0.85 radians, about 49
            // degrees, above and below the horizontal.
            waves.addArc({sx + 0.5 * u, y}, 4 * u, -0.85, 0.85, false);
            canvas.stroke(waves);
            Path outer;
            outer.addArc({sx + 0.5 * u, y}, 7.5 * u, -0.85, 0.85, false);
            canvas.stroke(outer);
            break;
        }
        case Icon::checkmark:
            p.moveTo({x - 6 * u, y + 0.5 * u});
            p.lineTo({x - 2 * u, y + 5 * u});
            p.lineTo({x + 6.5 * u, y - 6 * u});
            canvas.stroke(p);
            break;
        case Icon::docOnDoc: {
            // The sheet behind shows only its top and left edges.
            canvas.setLineWidth(1.7 * u);
            // Both sheets are outlines without a fill, so the front one would not hide lines
            // behind it; the covered edges have to be left out.
            p.moveTo({x - 6.5 * u, y + 3.5 * u});
            p.lineTo({x - 6.5 * u, y - 7.5 * u});
            p.lineTo({x + 2.5 * u, y - 7.5 * u});
            canvas.stroke(p);
            Path front;
            front.addRoundedRect({x - 3 * u, y - 4 * u, 9.5 * u, 11.5 * u}, 1.5 * u);
            canvas.stroke(front);
            break;
        }
        case Icon::squareAndArrowUp: {
            canvas.setLineWidth(1.8 * u);
            // The box is open at the top between -3 and 3, where the arrow's shaft passes through.
            p.moveTo({x - 3 * u, y - 2.5 * u});
            p.lineTo({x - 6 * u, y - 2.5 * u});
            p.lineTo({x - 6 * u, y + 7.5 * u});
            p.lineTo({x + 6 * u, y + 7.5 * u});
            p.lineTo({x + 6 * u, y - 2.5 * u});
            p.lineTo({x + 3 * u, y - 2.5 * u});
            canvas.stroke(p);
            Path arrow;
            arrow.addLine({x, y + 3 * u}, {x, y - 8 * u});
            // The head is a line of its own that turns at the shaft's upper end, (0, -8).
            arrow.moveTo({x - 3.5 * u, y - 4.5 * u});
            arrow.lineTo({x, y - 8 * u});
            arrow.lineTo({x + 3.5 * u, y - 4.5 * u});
            canvas.stroke(arrow);
            break;
        }
    }
    canvas.restore();
}

}  // namespace qv::kit
