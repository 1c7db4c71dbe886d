/*
 * Binds the UI components to the names and fields by which scene files refer to them.
 * registerUiTypes hands the registry one chain per component: the scene name first, then pairs of
 * field name and member pointer. Two enumerations get their own FieldCodec, which reads them
 * through readEnum and writes them back through the same name table, so reading and writing cannot
 * drift apart. The codecs stand above registerUiTypes because a specialization has to be declared
 * before the code that would instantiate it.
 */
#include "engine/ui/UiTypes.h"

#include <array>
#include <string_view>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"

namespace engine {

namespace {
// Enumerations are written by name in scene files ("radial360"); their number is accepted too.
template <class E, std::size_t N>
FieldError readEnum(const Json& j, E& out, const std::array<std::string_view, N>& names) {
    // A number is range-checked before the cast, so out never receives a value without a name.
    // With the three fill names, 2 gives the third enumerator, while 3 and -1 give the error. On
    // failure out keeps what it held before.
    if (j.is_number_integer()) {
        long long v = j.get<long long>();
        if (v < 0 || v >= static_cast<long long>(N)) return "enumeration value out of range";
        out = static_cast<E>(v);
        return std::nullopt;
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // The position of the matching name becomes the enumerator's value, so "radial360" at
        // index 2 reads the same as the number 2. The comparison is exact, including upper and
        // lower case.
        for (std::size_t i = 0; i < N; ++i) {
            if (names[i] == s) {
                out = static_cast<E>(i);
                return std::nullopt;
            }
        }
    }
    // Reached by an unknown name and by any other kind of JSON value, such as null, a boolean or a
    // fraction. The message lists the accepted names: for the fill methods it reads "expected one
    // of none, horizontal, radial360".
    std::string expected;
    for (auto n : names) expected += (expected.empty() ? "" : ", ") + std::string(n);
    return "expected one of " + expected;
}

// The position in this table is the enumerator's value, so the names must stay in the order in
// which FillMethod is declared. Moving one changes what both names and numbers in existing scene
// files mean.
constexpr std::array<std::string_view, 3> kFillNames{"none", "horizontal", "radial360"};
// Indexed by the TextAlignment value, row by row from the top and left to right within a row:
// "middleCenter" is index 4 and "lowerRight" is 8. A new alignment needs its name at the matching
// index and a larger array size.
constexpr std::array<std::string_view, 9> kAlignmentNames{"upperLeft",  "upperCenter",  "upperRight",
                                                          "middleLeft", "middleCenter", "middleRight",
                                                          "lowerLeft",  "lowerCenter",  "lowerRight"};
}  // namespace

template <>
struct FieldCodec<FillMethod> {
    static FieldError read(const Json& j, FillMethod& out, ReadContext&) { return readEnum(j, out, kFillNames); }
    // Writes the name even if the scene gave a number, so 1 comes back as "horizontal". The index
    // is not checked here: v must be a value that has an entry in kFillNames.
    static Json write(FillMethod v) { return std::string(kFillNames[static_cast<std::size_t>(v)]); }
};

template <>
struct FieldCodec<TextAlignment> {
    static FieldError read(const Json& j, TextAlignment& out, ReadContext&) { return readEnum(j, out, kAlignmentNames); }
    // As with the fill method, v must lie within its name table, here 0 to 8.
    static Json write(TextAlignment v) { return std::string(kAlignmentNames[static_cast<std::size_t>(v)]); }
};

// The strings are the keys that scene files use, while the member pointers follow the C++ names. A
// member can therefore be renamed freely as long as its string stays; changing a string leaves
// scenes written with the old one without a match.
void registerUiTypes(TypeRegistry& types) {
    types.component<Canvas>("Canvas")
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("sortOrder", &Canvas::sortOrder);
    types.component<RectTransform>("RectTransform")
        .field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
    // Has no fields to set, but still needs the entry so that a scene can name the component.
    types.component<RectMask>("RectMask");
    // The scene name is "Image" although the class is UiImage; scene files have to use the former.
    types.component<UiImage>("Image")
        .field("color", &UiImage::color)
        .field("raycastTarget", &UiImage::raycastTarget)
        .field("sprite", &UiImage::sprite)
        .field("fillMethod", &UiImage::fillMethod)
        .field("fillAmount", &UiImage::fillAmount)
        .field("sliced", &UiImage::sliced)
        .field("sliceFraction", &UiImage::sliceFraction)
        .field("sliceSize", &UiImage::sliceSize);
    // color and raycastTarget appear in the chains of Image, RawImage and Text alike, so renaming
    // either key means changing all three.
    types.component<RawImage>("RawImage")
        .field("color", &RawImage::color)
        .field("raycastTarget", &RawImage::raycastTarget)
        .field("texture", &RawImage::texture)
        .field("uvRect", &RawImage::uvRect);
    types.component<Text>("Text")
        .field("text", &Text::text)
        .field("color", &Text::color)
        .field("raycastTarget", &Text::raycastTarget)
        .field("font", &Text::font)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("bestFit", &Text::bestFit)
        .field("minSize", &Text::minSize)
        .field("maxSize", &Text::maxSize)
        .field("wrap", &Text::wrap);
    types.component<TextMesh>("TextMesh")
        .field("text", &TextMesh::text)
        .field("font", &TextMesh::font)
        .field("lineHeightMeters", &TextMesh::lineHeightMeters)
        .field("color", &TextMesh::color)
        .field("anchor", &TextMesh::anchor);
    types.component<Button>("Button")
        .field("interactable", &Button::interactable)
        .field("normalColor", &Button::normalColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor)
        .field("pressedSprite", &Button::pressedSprite)
        .field("targetGraphic", &Button::targetGraphic)
        .field("onClick", &Button::onClick)
        .field("backButton", &Button::backButton);
    types.component<FocusScope>("FocusScope")
        .field("ringSprite", &FocusScope::ringSprite)
        .field("ringColor", &FocusScope::ringColor)
        .field("ringBorderFraction", &FocusScope::ringBorderFraction)
        .field("ringBorderUnits", &FocusScope::ringBorderUnits)
        .field("ringPaddingUnits", &FocusScope::ringPaddingUnits)
        .field("pressDelaySeconds", &FocusScope::pressDelaySeconds);
    types.component<Slider>("Slider")
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("value", &Slider::value)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("interactable", &Slider::interactable)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect);
    types.component<EventTrigger>("EventTrigger")
        .field("onPointerDown", &EventTrigger::onPointerDown)
        .field("onDrag", &EventTrigger::onDrag)
        .field("onPointerUp", &EventTrigger::onPointerUp)
        .field("pressedColor", &EventTrigger::pressedColor);
    types.component<ScrollList>("ScrollList")
        .field("cellTemplate", &ScrollList::cellTemplate)
        .field("content", &ScrollList::content)
        .field("cellSpacing", &ScrollList::cellSpacing)
        .field("decelerationRate", &ScrollList::decelerationRate)
        .field("snapSpeed", &ScrollList::snapSpeed)
        .field("snapDurationSeconds", &ScrollList::snapDurationSeconds)
        .field("minCellScale", &ScrollList::minCellScale);
}

}  // namespace engine
