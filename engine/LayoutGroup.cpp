/*
 * Arranges the UI children of a rect in a row, a column or a grid. The horizontal input pass
 * gathers the children that take part and must run first, since the later passes work on that
 * list. Each input pass stores minimum, preferred and flexible totals for one axis, and row and
 * column placement reads them back to share out the rect's real size. The grid's vertical input
 * may read the rect's width, so width has to be settled before height. Final positions go through
 * SetChildAlongAxis, which measures in from the left and top edges.
 */
#include "engine/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentFields.h"
#include "engine/ComponentTypes.h"
#include "engine/LayoutUtility.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"

namespace engine {
namespace {
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// One active, enabled layout element with the flag is enough; a disabled one leaves its object in
// the layout.
bool Ignored(const RectTransform* rect) {
    for (const auto& c : rect->GetSceneObject()->Components())
        if (auto* e = dynamic_cast<const LayoutElement*>(c.get()); e && e->IsActiveAndEnabled() && e->ignoreLayout)
            return true;
    return false;
}

// Copies settings only: the gathered children and the totals stay out, because the next input pass
// computes them anew.
void CopyBase(LayoutGroup& to, const LayoutGroup& from) {
    to.padding = from.padding;
    to.childAlignment = from.childAlignment;
}

void CopyRowColumn(HorizontalOrVerticalLayoutGroup& to, const HorizontalOrVerticalLayoutGroup& from) {
    CopyBase(to, from);
    to.spacing = from.spacing;
    to.childForceExpandWidth = from.childForceExpandWidth;
    to.childForceExpandHeight = from.childForceExpandHeight;
    to.childControlWidth = from.childControlWidth;
    to.childControlHeight = from.childControlHeight;
}
}  // namespace

// Null when the object's transform is not a RectTransform. The placing code uses the result
// unchecked, so it counts on the Ensure in OnEnable.
RectTransform* LayoutGroup::OwnRect() const { return dynamic_cast<RectTransform*>(GetTransform()); }

// Ensure comes first because SetDirty passes on OwnRect, which needs the object to have a
// RectTransform.
void LayoutGroup::OnEnable() {
    RectTransform::Ensure(GetSceneObject());
    LayoutRebuilder::Watch(this);
    SetDirty();
}

void LayoutGroup::OnDisable() {
    LayoutRebuilder::Unwatch(this);
    LayoutRebuilder::MarkLayoutForRebuild(OwnRect());
}

void LayoutGroup::SetDirty() { LayoutRebuilder::MarkLayoutForRebuild(OwnRect()); }

// The list is cleared before the null check, so a group without a rect ends up with no children
// rather than old ones. The order of Children() becomes the layout order.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    _rectChildren.clear();
    RectTransform* rect = OwnRect();
    if (!rect) return;
    for (Transform* t : rect->Children()) {
        auto* child = dynamic_cast<RectTransform*>(t);
        if (child && child->GetSceneObject()->ActiveInHierarchy() && !Ignored(child)) _rectChildren.push_back(child);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    At(_totalMin, axis) = min;
    At(_totalPreferred, axis) = preferred;
    At(_totalFlexible, axis) = flexible;
}

float LayoutGroup::GetTotal(int axis, int which) const {
    return which == 0 ? At(_totalMin, axis) : which == 1 ? At(_totalPreferred, axis) : At(_totalFlexible, axis);
}

// Reads the anchor's value as a three-by-three grid: the column gives the x fraction and the row
// the y fraction. Value 5 gives 1 on x (5 % 3 = 2) and 0.5 on y (5 / 3 = 1).
float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// The alignment decides how much of the spare space goes before the content. With a width of 200,
// content of 100, padding of 10 on both sides and alignment 0.5, the surplus is 80 and the start
// 10 + 40 = 50. Content that is too large makes the surplus negative, so any alignment above 0
// moves the start back past the padding.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    engine::Rect r = OwnRect()->GetRect();
    float available = axis == 0 ? r.width : r.height;
    float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

// Anchors the child to the parent's left (x) or top (y) edge, `pos` in from it.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) const {
    if (!child) return;
    SetChildAlongAxis(child, axis, pos, At(child->SizeDelta(), axis));
}

// Reads the whole layout, changes one axis and writes everything back, so the other axis keeps its
// values.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const {
    if (!child) return;
    Vector2 aMin = child->AnchorMin(), aMax = child->AnchorMax(), sizeDelta = child->SizeDelta();
    Vector2 anchored = child->AnchoredPosition();
    float anchor = axis == 0 ? 0.0f : 1.0f;
    At(aMin, axis) = anchor;
    At(aMax, axis) = anchor;
    At(sizeDelta, axis) = size;
    float pivot = At(child->Pivot(), axis);
    // The anchored position is that of the pivot, and y grows upward, hence the minus signs. For
    // pos 10, size 40 and pivot 0.25, x becomes 10 + 10 = 20 and y becomes -10 - 30 = -40, which
    // puts the child's top edge 10 below the parent's.
    At(anchored, axis) = axis == 0 ? pos + size * pivot : -pos - size * (1 - pivot);
    child->SetLayout(aMin, aMax, child->Pivot(), sizeDelta, anchored);
}

// A child whose size is not controlled reports its current size as both minimum and preferred, so
// the group reserves that much room.
void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform* child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    if (!controlSize) {
        min = At(child->SizeDelta(), axis);
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Forced expansion also applies to uncontrolled children: their cell grows, while the child
    // keeps its size and is aligned inside it. A weight already above 1 is kept.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when the axis runs across the direction of stacking: height for a row, width for a
    // column. Across, the largest child sets the totals; along, the children add up.
    bool alongOtherAxis = isVertical ^ (axis == 1);
    const auto& children = RectChildren();
    for (const RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // Each child added one spacing, but gaps lie only between children. Three children of 50 with
    // spacing 10 and padding 20 give 20 + 180 - 10 = 190.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // A child may prefer less than its minimum; raising the total keeps the range that
    // SetChildrenAlongAxis interpolates over from turning negative.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Needs the totals that CalcAlongAxis stored for the same axis and the same children.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    engine::Rect r = OwnRect()->GetRect();
    float size = axis == 0 ? r.width : r.height;
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = AlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical ^ (axis == 1);
    const auto& children = RectChildren();
    if (alongOtherAxis) {
        float innerSize = size - static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            // The child gets the inner size, held between its minimum and its preferred size, or
            // up to the full size when flexible. With size 200, inner size 180, minimum 50 and
            // preferred 100, it gets 100, or 180 if flexible. The std::max calls keep the upper
            // bound from falling below the lower one, which std::clamp requires.
            float required = std::clamp(innerSize, min, flexible > 0 ? std::max(min, size) : std::max(min, preferred));
            float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                float offsetInCell = (required - At(child->SizeDelta(), axis)) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float itemFlexibleMultiplier = 0;
    float surplus = size - GetTotal(axis, 1);
    if (surplus > 0) {
        // With no flexible child, the spare space moves the whole block by the alignment; the
        // padding is taken off the total because GetStartOffset adds it again. Otherwise the space
        // is shared by weight: a surplus of 60 over a total weight of 3 gives 20 per unit, so a
        // child of weight 2 grows by 40.
        if (GetTotal(axis, 2) == 0)
            pos = GetStartOffset(axis, GetTotal(axis, 1) - static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical()));
        else
            itemFlexibleMultiplier = surplus / GetTotal(axis, 2);
    }
    float minMaxLerp = 0;
    // Between the minimum and preferred totals, all children move by the same fraction. With
    // totals of 100 and 200 and a size of 150 the fraction is 0.5, so a child of 40 to 80 gets 60.
    // Equal totals are skipped to avoid dividing by zero.
    if (GetTotal(axis, 0) != GetTotal(axis, 1))
        minMaxLerp = Mathf::Clamp01((size - GetTotal(axis, 0)) / (GetTotal(axis, 1) - GetTotal(axis, 0)));
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        float childSize = Mathf::Lerp(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            // Places an unresized child within its cell: a child of 60 in a cell of 100 at
            // alignment 0.5 moves in by 20.
            float offsetInCell = (childSize - At(child->SizeDelta(), axis)) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        pos += childSize + spacing;
    }
}

// The base call must come first, because CalcAlongAxis sums the list it fills.
void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}

void HorizontalLayoutGroup::CopyFrom(const HorizontalLayoutGroup& o, const CloneMap&) { CopyRowColumn(*this, o); }

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}

void VerticalLayoutGroup::CopyFrom(const VerticalLayoutGroup& o, const CloneMap&) { CopyRowColumn(*this, o); }

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int count = static_cast<int>(RectChildren().size());
    int minColumns, preferredColumns;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = std::max(1, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
        // Rounds up, so 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
        minColumns = preferredColumns = (count + std::max(1, constraintCount) - 1) / std::max(1, constraintCount);
    } else {
        minColumns = 1;
        // Prefers a roughly square grid: 7 children give a root of about 2.65, so 3 columns.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    // The last column has no gap after it, so one spacing comes off: 3 columns of 100 with spacing
    // 10 and padding 20 take 20 + 330 - 10 = 340.
    auto width = [&](int columns) {
        return static_cast<float>(padding.Horizontal()) + (cellSize.x + spacing.x) * static_cast<float>(columns) - spacing.x;
    };
    SetLayoutInputForAxis(width(minColumns), width(preferredColumns), -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int count = static_cast<int>(RectChildren().size());
    int minRows;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = (count + std::max(1, constraintCount) - 1) / std::max(1, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = std::max(1, constraintCount);
    } else {
        // Uses the width the rect has now, so the horizontal layout must already be applied. One
        // spacing is added because the last column needs none: a width of 340 with padding 20,
        // cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The 0.001 keeps rounding from
        // losing a column on such an exact fit.
        float w = OwnRect()->GetRect().width;
        int cellsX = std::max(1, static_cast<int>(std::floor((w - static_cast<float>(padding.Horizontal()) + spacing.x + 0.001f) /
                                                            (cellSize.x + spacing.x))));
        minRows = (count + cellsX - 1) / cellsX;
    }
    float minSpace = static_cast<float>(padding.Vertical()) + (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

// The second pass sets both x and y, because a child's column can depend on the number of rows.
void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto& children = RectChildren();
    // Sizes are set on the first pass; places once both axes are known.
    if (axis == 0) {
        for (RectTransform* child : children) {
            Vector2 aMin{0, 1}, aMax{0, 1};
            child->SetLayout(aMin, aMax, child->Pivot(), cellSize, child->AnchoredPosition());
        }
        return;
    }
    engine::Rect r = OwnRect()->GetRect();
    int count = static_cast<int>(children.size());
    int cellCountX = 1, cellCountY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellCountX = std::max(1, constraintCount);
        cellCountY = (count + cellCountX - 1) / cellCountX;
    } else if (constraint == Constraint::FixedRowCount) {
        cellCountY = std::max(1, constraintCount);
        cellCountX = (count + cellCountY - 1) / cellCountY;
    } else {
        if (cellSize.x + spacing.x <= 0)
            cellCountX = 2147483647;
        else
            cellCountX = std::max(1, static_cast<int>(std::floor((r.width - static_cast<float>(padding.Horizontal()) + spacing.x + 0.001f) /
                                                                (cellSize.x + spacing.x))));
        if (cellSize.y + spacing.y <= 0)
            cellCountY = 2147483647;
        else
            cellCountY = std::max(1, static_cast<int>(std::floor((r.height - static_cast<float>(padding.Vertical()) + spacing.y + 0.001f) /
                                                                (cellSize.y + spacing.y))));
    }
    // Splits the corner's value into two flags: an odd value fills from the right, and a value of
    // 2 or 3 from the bottom.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    int cellsPerMainAxis, actualCellCountX, actualCellCountY;
    if (startAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Counts only the cells in use, so that alignment works on the visible block: 2 children
        // in a grid with room for 5 columns are centred as 2 columns, not 5.
        actualCellCountX = std::clamp(cellCountX, 1, std::max(1, count));
        actualCellCountY = std::clamp(cellCountY, 1, std::max(1, (count + cellsPerMainAxis - 1) / cellsPerMainAxis));
    } else {
        cellsPerMainAxis = cellCountY;
        actualCellCountY = std::clamp(cellCountY, 1, std::max(1, count));
        actualCellCountX = std::clamp(cellCountX, 1, std::max(1, (count + cellsPerMainAxis - 1) / cellsPerMainAxis));
    }
    Vector2 required{static_cast<float>(actualCellCountX) * cellSize.x + static_cast<float>(actualCellCountX - 1) * spacing.x,
                     static_cast<float>(actualCellCountY) * cellSize.y + static_cast<float>(actualCellCountY - 1) * spacing.y};
    Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        int posX, posY;
        if (startAxis == Axis::Horizontal) {
            // With 3 cells per row, child 5 lands in column 2 of row 1; filling by columns swaps
            // the two numbers.
            posX = i % cellsPerMainAxis;
            posY = i / cellsPerMainAxis;
        } else {
            posX = i / cellsPerMainAxis;
            posY = i % cellsPerMainAxis;
        }
        // Mirrors within the used columns: of 3, column 0 becomes column 2.
        if (cornerX == 1) posX = actualCellCountX - 1 - posX;
        if (cornerY == 1) posY = actualCellCountY - 1 - posY;
        SetChildAlongAxis(children[i], 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(posX), cellSize.x);
        SetChildAlongAxis(children[i], 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(posY), cellSize.y);
    }
}

void GridLayoutGroup::CopyFrom(const GridLayoutGroup& o, const CloneMap&) {
    CopyBase(*this, o);
    cellSize = o.cellSize;
    spacing = o.spacing;
    startCorner = o.startCorner;
    startAxis = o.startAxis;
    constraint = o.constraint;
    constraintCount = o.constraintCount;
}

// Padding as {"left", "right", "top", "bottom"}; a missing side stays as it was.
template <>
struct FieldCodec<RectOffset> {
    // Works on a copy and assigns it only at the end, so one bad side leaves the whole padding
    // unchanged, even if earlier sides were valid.
    static bool Read(const nlohmann::json& j, RectOffset& out, const TemplateRefs&) {
        if (!j.is_object()) return false;
        RectOffset r = out;
        for (auto [name, side] : {std::pair{"left", &r.left}, {"right", &r.right}, {"top", &r.top}, {"bottom", &r.bottom}}) {
            auto it = j.find(name);
            if (it == j.end()) continue;
            // Rejects fractional notation too: 5.0 is a floating-point number to the JSON library.
            if (!it->is_number_integer()) return false;
            *side = it->get<int>();
        }
        out = r;
        return true;
    }
    static RectOffset Copy(const RectOffset& v, const CloneMap&) { return v; }
};

namespace {
template <class T>
void GroupFields(FieldTable<T>& t) {
    // The member pointers belong to LayoutGroup rather than T, and the field type is named
    // outright; the template keyword is needed because t's type depends on T.
    t.template Field<RectOffset>("padding", &LayoutGroup::padding)
        .template Field<TextAnchor>("childAlignment", &LayoutGroup::childAlignment);
}

template <class T>
void RowColumnFields(FieldTable<T>& t) {
    GroupFields(t);
    using G = HorizontalOrVerticalLayoutGroup;
    t.template Field<float>("spacing", &G::spacing)
        .template Field<bool>("childForceExpandWidth", &G::childForceExpandWidth)
        .template Field<bool>("childForceExpandHeight", &G::childForceExpandHeight)
        .template Field<bool>("childControlWidth", &G::childControlWidth)
        .template Field<bool>("childControlHeight", &G::childControlHeight);
}
}  // namespace

void HorizontalLayoutGroup::Fields(FieldTable<HorizontalLayoutGroup>& t) { RowColumnFields(t); }
void VerticalLayoutGroup::Fields(FieldTable<VerticalLayoutGroup>& t) { RowColumnFields(t); }

void GridLayoutGroup::Fields(FieldTable<GridLayoutGroup>& t) {
    GroupFields(t);
    t.Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("startCorner", &GridLayoutGroup::startCorner)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

}  // namespace engine
