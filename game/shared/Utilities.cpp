/*
 * Animates menu rectangles and objects, and dresses the garage car with wheels and paint. The Move
 * functions differ in curve, duration and whether they activate the object first or deactivate it
 * last; all go through slideX, which hands the motion to the tween driver or applies it at once.
 * The panel and marker helpers build on those moves, while wheel placement and SetColor write
 * straight to transforms and materials. Running slides live in the driver, so no state is kept
 * here between calls.
 */
#include "game/shared/Utilities.h"

#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

// Every slide of one rectangle shares a tween group named by the rectangle, so a new slide
// stops the ones still running on it: a quick second press must not let an earlier slide-out
// finish later and deactivate the panel that was just slid back in. The address only names
// the group; a tween whose rectangle died has already ended through its alive check.
std::uint64_t slideGroupOf(const engine::RectTransform& rect) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&rect));
}

void slideX(engine::RectTransform& rect, float x, float seconds, engine::EaseCurve curve, bool deactivateAtEnd) {
    // The tween's callbacks run after this function has returned, when the rectangle may be gone,
    // so they hold a handle and check it each time instead of keeping the reference.
    engine::Handle<engine::RectTransform> target(rect);
    std::function<void()> done;
    if (deactivateAtEnd) {
        done = [target] {
            if (engine::RectTransform* r = target.get()) r->object().setActive(false);
        };
    }
    auto* driver = rect.runtime().service<engine::TweenDriver>();
    if (!driver) {
        rect.anchoredPosition.x = x;
        if (done) done();
        return;
    }
    // Must come before the new tween is added: both use the same group, so cancelling afterwards
    // would stop the new slide as well.
    driver->tweens().cancelGroup(slideGroupOf(rect));
    engine::TweenDef def;
    def.durationSeconds = seconds;
    def.curve = curve;
    def.onComplete = std::move(done);
    def.group = slideGroupOf(rect);
    // Starts from where the rectangle stands now, so a slide to 1000 interrupted at 400 turns back
    // towards 0 from 400, without a jump.
    driver->tweens().tween(
        rect.anchoredPosition.x, x,
        [target](float value) {
            if (engine::RectTransform* r = target.get()) r->anchoredPosition.x = value;
        },
        engine::aliveWhile(std::move(def), target));
}

constexpr float kOffScreenX = 1000.0f;
constexpr int kSlidingPanels = 3;

}  // namespace

void Utilities::MoveX(engine::RectTransform& rect, float x) {
    slideX(rect, x, kMoveSeconds, engine::EaseCurve::InOutBack, false);
}

void Utilities::MoveXOut(engine::RectTransform& rect, float x) {
    slideX(rect, x, kMoveSeconds, engine::EaseCurve::InOutBack, true);
}

void Utilities::MoveXLinear(engine::RectTransform& rect, float x) {
    // Activated first so that the panel shows while it slides in; MoveX leaves that to its caller,
    // as in HideOtherButtons.
    rect.object().setActive(true);
    slideX(rect, x, kLinearSeconds, engine::EaseCurve::OutQuint, false);
}

void Utilities::MoveXLinearOut(engine::RectTransform& rect, float x) {
    slideX(rect, x, kLinearSeconds, engine::EaseCurve::OutQuint, true);
}

void Utilities::MoveXEase(engine::RectTransform& rect, float x) {
    rect.object().setActive(true);
    slideX(rect, x, kMoveSeconds, engine::EaseCurve::InQuart, false);
}

void Utilities::ScaleObject(engine::Object& object, float x, float y) {
    glm::vec3 to{x, y, 1.0f};
    auto* driver = object.runtime().service<engine::TweenDriver>();
    if (!driver) {
        object.transform().localScale = to;
        return;
    }
    engine::TweenDef def;
    def.durationSeconds = kMoveSeconds;
    def.curve = engine::EaseCurve::InBack;
    engine::tweenLocalScale(driver->tweens(), object, to, def);
}

void Utilities::UnScale(const std::vector<engine::Handle<engine::Object>>& objects) {
    for (const auto& handle : objects) {
        if (engine::Object* o = handle.get()) ScaleObject(*o, 1.0f, 1.0f);
    }
}

void Utilities::HideObjects(const std::vector<engine::Handle<engine::Object>>& array1,
                            const std::vector<engine::Handle<engine::Object>>& array2) {
    // With four entries in array1 and two in array2, this hides array1[0] to array1[2] and both of
    // array2, then returns at i = 2.
    for (std::size_t i = 0; i < array1.size(); ++i) {
        if (engine::Object* o = array1[i].get()) o->setActive(false);
        if (i >= array2.size()) return;
        if (engine::Object* o = array2[i].get()) o->setActive(false);
    }
}

void Utilities::HideOtherButtons(int a, const std::vector<engine::Handle<engine::RectTransform>>& rects) {
    // `a` may lie past the first three: with a = 4 of seven, panel 4 slides in and panels 0, 1 and
    // 2 all slide out. An `a` outside the list brings none in, yet those three still leave.
    if (a >= 0 && std::size_t(a) < rects.size()) {
        if (engine::RectTransform* shown = rects[std::size_t(a)].get()) {
            shown->object().setActive(true);
            MoveX(*shown, 0.0f);
        }
    }
    for (int i = 0; i < kSlidingPanels && std::size_t(i) < rects.size(); ++i) {
        // Sliding `a` out as well would cancel the slide-in started above, since both share the
        // rectangle's group.
        if (i == a) continue;
        if (engine::RectTransform* r = rects[std::size_t(i)].get()) MoveXOut(*r, kOffScreenX);
    }
}

void Utilities::HideButtonsForBack(const std::vector<engine::Handle<engine::RectTransform>>& rects) {
    for (int i = 0; i < kSlidingPanels && std::size_t(i) < rects.size(); ++i) {
        engine::RectTransform* r = rects[std::size_t(i)].get();
        if (r && r->object().activeInHierarchy()) MoveXOut(*r, kOffScreenX);
    }
}

void Utilities::SetTyreTransform(int a, const std::vector<engine::Handle<engine::Object>>& wheelsR,
                                 const std::vector<engine::Handle<engine::Object>>& wheelsF, const engine::Transform& rwt,
                                 const engine::Transform& fwt) {
    // Hiding comes before the range check, so an `a` out of range still clears the previous
    // wheels; the chosen pair is switched back on below.
    HideObjects(wheelsR, wheelsF);
    if (a < 0 || std::size_t(a) >= wheelsR.size() || std::size_t(a) >= wheelsF.size()) return;
    engine::Object* rear = wheelsR[std::size_t(a)].get();
    engine::Object* front = wheelsF[std::size_t(a)].get();
    if (rear) {
        rear->setActive(true);
        rear->transform().setPosition(rwt.position());
        rear->transform().setRotation(rwt.rotation());
    }
    if (front) {
        front->setActive(true);
        front->transform().setPosition(fwt.position());
        front->transform().setRotation(fwt.rotation());
        front->transform().localScale = fwt.localScale;
    }
    if (rear) rear->transform().localScale = rwt.localScale;
}

void Utilities::SelectRim(int a, const std::vector<engine::Handle<engine::RectTransform>>& rects) {
    // The marker is entry 3, so the list needs at least four entries. For a = 2 it slides to -175
    // + 50 x 2 = -75.
    if (a < 0 || a >= kSlots || rects.size() <= 3) return;
    if (engine::RectTransform* marker = rects[3].get()) MoveX(*marker, MarkerX(a));
}

void Utilities::SelectColor(int a, engine::Material* mat, const std::vector<engine::Handle<engine::RectTransform>>& rects) {
    if (a < 0 || a >= kSlots) return;
    const Paint& paint = kPaints[std::size_t(a)];
    // Painting comes before the size check, so a list without a colour marker still lets the paint
    // change.
    if (mat) SetColor(*mat, paint.r, paint.g, paint.b);
    if (rects.size() <= 4) return;
    if (engine::RectTransform* marker = rects[4].get()) MoveX(*marker, MarkerX(a));
}

void Utilities::SetColor(engine::Material& material, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // Scales 0..255 to 0..1: (255, 150, 0) becomes about (1, 0.588, 0), and the alpha is set to 1
    // whatever it was.
    material.colour = glm::vec4(float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, 1.0f);
}

}  // namespace game
