#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/font/FontLibrary.h"
#include "engine/font/GlyphAtlas.h"
#include "engine/font/TextLayout.h"
#include "engine/io/ImageCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/text/LocalizationService.h"
#include "tests/game/driving/DrivingFixture.h"

namespace game::testing {
namespace {

struct Screen {
    const char* name;
    glm::vec2 pixels;
};
const Screen kScreens[] = {{"16:9", {1920, 1080}}, {"16:9 in a 1280x720 window", {1280, 720}}, {"4:3", {1024, 768}}, {"a phone's 19.5:9", {2340, 1080}}};
const char* const kLanguages[] = {"English", "Turkish"};
// Clear space between a label's text and the visible edge of its button, canvas units: text
// running closer reads as cut off. The visible edge is inside the button's rectangle by the
// rim its picture leaves clear or faint (a shadow), measured from the picture itself.
constexpr float kSideClearUnits = 8.0f;
constexpr float kTopClearUnits = 3.0f;

engine::HorizontalAlign horizontalOf(engine::TextAlignment a) {
    switch (a) {
        case engine::TextAlignment::UpperLeft: case engine::TextAlignment::MiddleLeft: case engine::TextAlignment::LowerLeft:
            return engine::HorizontalAlign::Left;
        case engine::TextAlignment::UpperCenter: case engine::TextAlignment::MiddleCenter: case engine::TextAlignment::LowerCenter:
            return engine::HorizontalAlign::Centre;
        default:
            return engine::HorizontalAlign::Right;
    }
}

engine::VerticalAlign verticalOf(engine::TextAlignment a) {
    switch (a) {
        case engine::TextAlignment::UpperLeft: case engine::TextAlignment::UpperCenter: case engine::TextAlignment::UpperRight:
            return engine::VerticalAlign::Top;
        case engine::TextAlignment::MiddleLeft: case engine::TextAlignment::MiddleCenter: case engine::TextAlignment::MiddleRight:
            return engine::VerticalAlign::Middle;
        default:
            return engine::VerticalAlign::Bottom;
    }
}

// How far in from each side of a picture (left, bottom, right, top, in pixels) it turns solid,
// along its middle row and column.
glm::vec4 solidInset(const engine::Image& picture) {
    const auto alpha = [&](int x, int y) { return picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4 + 3]; };
    constexpr std::uint8_t kSolid = 128;
    const int row = picture.height / 2, column = picture.width / 2;
    glm::vec4 inset{0.0f};
    while (inset.x < picture.width && alpha(static_cast<int>(inset.x), row) < kSolid) ++inset.x;
    while (inset.z < picture.width && alpha(picture.width - 1 - static_cast<int>(inset.z), row) < kSolid) ++inset.z;
    while (inset.w < picture.height && alpha(column, static_cast<int>(inset.w)) < kSolid) ++inset.w;
    while (inset.y < picture.height && alpha(column, picture.height - 1 - static_cast<int>(inset.y)) < kSolid) ++inset.y;
    return inset;
}

std::string describe(const engine::Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "x %.0f..%.0f, y %.0f..%.0f", r.min.x, r.max.x, r.min.y, r.max.y);
    return text;
}

// Every panel of a scene (objects tagged "Panel"), shown one at a time, and every text in a
// button on it, laid out as the UI renderer lays it out: the text itself, not its rectangle,
// must keep a margin inside its button and stay off the button's other pictures (its icon),
// though not off a badge it sits on.
class PanelLabelsTest : public DrivingTest {
protected:
    engine::FontLibrary fonts;
    engine::GlyphAtlas atlas;
    std::map<std::string, engine::Image> pictures;  // button pictures by path, as read

    void SetUp() override {
        DrivingTest::SetUp();
        if (fonts.faceCount() == 0) fonts.addFaces(engine::defaultFontSources());
    }
    void TearDown() override {
        DrivingTest::TearDown();
        LocalizationService::BeginRun();
    }

    void open(int scene, glm::vec2 pixels) {
        if (scene == 0) startMenu(pixels);
        else startDriving(0, pixels);
    }

    static void collectPanels(engine::Object& object, std::vector<engine::Object*>& out) {
        if (object.tag == "Panel") out.push_back(&object);
        for (const auto& child : object.children())
            if (engine::Object* c = child.get()) collectPanels(*c, out);
    }
    std::vector<engine::Object*> panels() {
        std::vector<engine::Object*> out;
        for (engine::Object* root : runtime->roots()) collectPanels(*root, out);
        return out;
    }
    static std::string pathOf(const engine::Object& object) {
        std::string path = object.name;
        for (const engine::Object* p = object.parent(); p; p = p->parent()) path = p->name + "/" + path;
        return path;
    }

    // Where the text's glyph boxes lie on the screen, origin bottom-left.
    engine::Rect laidOut(const engine::Text& text, const engine::RectTransform& rect) {
        std::vector<engine::UiDrawItem> items;
        text.appendDrawItems(items, rect.screenFrame(), {});
        if (items.empty()) return {};
        const auto& item = std::get<engine::UiTextItem>(items.front());
        const glm::vec2 topLeft = item.corners[1];
        const float width = glm::length(item.corners[2] - item.corners[1]);
        const float height = glm::length(item.corners[1] - item.corners[0]);
        const auto rounded = [](float px) { return std::max(1, static_cast<int>(std::lround(px))); };
        engine::TextLayoutDef def;
        def.fontSizePixels = rounded(item.fontSizePixels);
        def.horizontal = horizontalOf(item.alignment);
        def.vertical = verticalOf(item.alignment);
        def.wordWrap = item.wrap;
        def.bestFit = item.bestFit;
        def.minFontSizePixels = rounded(item.minSizePixels);
        def.maxFontSizePixels = std::max(def.minFontSizePixels, rounded(item.maxSizePixels));
        const engine::TextLayoutResult layout =
            engine::measureText(fonts, atlas, item.text, engine::TextRect{0, 0, width, height}, def);
        if (layout.lines.empty()) return {};
        float left = 1e30f, right = -1e30f;
        for (const engine::TextLine& line : layout.lines) {
            left = std::min(left, line.xPixels);
            right = std::max(right, line.xPixels + line.widthPixels);
        }
        const float top = layout.lines.front().topPixels;
        return {{topLeft.x + left, topLeft.y - top - layout.heightPixels}, {topLeft.x + right, topLeft.y - top}};
    }

    // The clear rim inside the button's rectangle, in its own units (left, bottom, right, top):
    // the picture's clear edge, scaled as it is drawn (a 9-slice's borders at their drawn size).
    glm::vec4 rimOf(const engine::Object& button) {
        const auto* image = button.getComponent<engine::UiImage>();
        if (!image || image->sprite.empty()) return glm::vec4(0.0f);
        auto found = pictures.find(image->sprite);
        if (found == pictures.end()) {
            engine::Image picture;
            std::ifstream in(std::filesystem::path(PARKLINE_CONTENT_DIR) / image->sprite, std::ios::binary);
            const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
            if (auto decoded = engine::decodePng(bytes); decoded.ok()) picture = std::move(decoded.value());
            found = pictures.emplace(image->sprite, std::move(picture)).first;
        }
        const engine::Image& picture = found->second;
        if (picture.empty()) return glm::vec4(0.0f);
        const glm::vec4 inset = solidInset(picture);
        const glm::vec2 size = button.getComponent<engine::RectTransform>()->rect().size();
        const glm::vec4 pixels{static_cast<float>(picture.width), static_cast<float>(picture.height),
                               static_cast<float>(picture.width), static_cast<float>(picture.height)};
        glm::vec4 rim{0.0f};
        for (int side = 0; side < 4; ++side) {
            const float border = image->sliceFraction[side] * pixels[side];
            rim[side] = image->sliced && border > 0.0f ? inset[side] * image->sliceSize[side] / border
                                                       : inset[side] * size[side % 2] / pixels[side];
        }
        return rim;
    }

    void checkButton(const engine::Object& button, float pixelsPerUnit, int& labels, std::vector<std::string>& problems) {
        const engine::Rect frame = button.getComponent<engine::RectTransform>()->screenRect();
        const glm::vec4 rim = rimOf(button) * pixelsPerUnit;
        std::vector<const engine::Object*> stack{&button};
        std::vector<std::pair<const engine::Object*, engine::Rect>> pictures;
        std::vector<std::pair<const engine::Text*, const engine::Object*>> texts;
        while (!stack.empty()) {
            const engine::Object* o = stack.back();
            stack.pop_back();
            if (!o->activeInHierarchy()) continue;
            const auto* rect = o->getComponent<engine::RectTransform>();
            if (const auto* text = o->getComponent<engine::Text>(); text && rect && !text->text.empty()) texts.push_back({text, o});
            if (const auto* image = o->getComponent<engine::UiImage>(); image && rect && o != &button && image->color.a > 0.0f)
                pictures.push_back({o, rect->screenRect()});
            for (const auto& child : o->children())
                if (const engine::Object* c = child.get()) stack.push_back(c);
        }
        for (const auto& [text, object] : texts) {
            ++labels;
            const engine::Rect block = laidOut(*text, *object->getComponent<engine::RectTransform>());
            const std::string name = pathOf(*object) + " \"" + text->text + "\"";
            const float side = kSideClearUnits * pixelsPerUnit, top = kTopClearUnits * pixelsPerUnit;
            const engine::Rect visible{{frame.min.x + rim.x, frame.min.y + rim.y}, {frame.max.x - rim.z, frame.max.y - rim.w}};
            if (block.min.x < visible.min.x + side || block.max.x > visible.max.x - side || block.min.y < visible.min.y + top ||
                block.max.y > visible.max.y - top)
                problems.push_back(name + " at " + describe(block) + " is not inside its button's visible " +
                                   describe(visible) + " with the margin");
            for (const auto& [picture, at] : pictures) {
                // A badge the text sits on is meant to hold it; only pictures beside it count.
                bool under = false;
                for (const engine::Object* p = object->parent(); p && p != &button; p = p->parent()) under = under || p == picture;
                if (under || picture == object) continue;
                const engine::Rect shared = block.intersect(at);
                if (shared.width() > 0.5f && shared.height() > 0.5f) problems.push_back(name + " runs into " + picture->name);
            }
        }
    }

    // Every button label of every panel of the loaded scene; returns how many were checked.
    int checkPanels(std::vector<std::string>& problems) {
        int labels = 0;
        for (engine::Object* panel : panels()) {
            // Shown with whatever it sits in, as the game would show it; put back afterwards.
            std::vector<std::pair<engine::Object*, bool>> chain;
            for (engine::Object* o = panel; o; o = o->parent()) chain.push_back({o, o->activeSelf()});
            for (auto& [o, was] : chain) o->setActive(true);
            // Its opening animation done: eight frames of an eighth of a second take the tweens
            // (and a chain of them) as far as a second of small frames, for an eighth of the
            // scene's work.
            for (int i = 0; i < 8; ++i) runtime->frame(0.125f);
            const float scale = engine::RectTransform::canvasOf(*panel)->scaleFactor();
            std::vector<const engine::Object*> stack{panel};
            while (!stack.empty()) {
                const engine::Object* o = stack.back();
                stack.pop_back();
                if (o->getComponent<engine::Button>() && o->getComponent<engine::RectTransform>() && o->activeInHierarchy()) {
                    checkButton(*o, scale, labels, problems);
                    continue;
                }
                for (const auto& child : o->children())
                    if (const engine::Object* c = child.get()) stack.push_back(c);
            }
            for (auto& [o, was] : chain) o->setActive(was);
            frame();
        }
        return labels;
    }
};

TEST_F(PanelLabelsTest, EveryButtonLabelOfEveryPanelFitsItsButtonWithAMarginInBothLanguagesOnEveryScreenShape) {
    ASSERT_GT(fonts.faceCount(), 0) << "no font to measure with";
    for (int scene : {0, 1}) {
        for (const char* language : kLanguages) {
            for (const Screen& screen : kScreens) {
                TearDown();
                SetUp();
                open(scene, screen.pixels);
                LocalizationService::Instance(*runtime)->SetLocalizationProperty(language);
                frame();
                std::vector<std::string> problems;
                const int labels = checkPanels(problems);
                const std::string where = std::string(scene == 0 ? "menu" : "driving") + ", " + language + ", " + screen.name;
                EXPECT_GT(labels, 0) << where;
                EXPECT_THAT(problems, ::testing::IsEmpty()) << where;
            }
        }
    }
}

}  // namespace
}  // namespace game::testing
