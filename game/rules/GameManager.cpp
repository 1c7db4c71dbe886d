/*
 * Decides when a level ends and carries the result into the player record. start lists the checks
 * for the current mode and update runs them in order; CarCollision only raises a flag for a later
 * check, while CheckpointPoint calls NextPoint directly. An ending goes through end, which records
 * the outcome and shows the panel. A success then computes the points, pays them into
 * PersistentData and calls Save, in that order, because Save copies what PersistentData holds at
 * that moment. Each ending clears updateControl, so that it happens once.
 */
#include "game/rules/GameManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/ADManager.h"
#include "game/driving/GameUIManager.h"
#include "game/flow/InstantiateManager.h"
#include "game/rules/RoadCheck.h"
#include "game/rules/TriggerBack.h"
#include "game/rules/TriggerFront.h"
#include "game/shared/CoinMath.h"
#include "game/shared/GameMode.h"
#include "game/shared/PersistentData.h"
#include "game/text/LocalizationService.h"

namespace game {

namespace {

// Counters are 32-bit and wrap like the stored counters do; the sums are formed wide so that a
// hostile record's huge value cannot overflow into undefined behaviour. A level's reward is a
// coin grant, so it stops at the 32-bit limits instead of wrapping round to a charge, and the
// balance it is added to never wraps either (CoinsAfterGrant).
std::int32_t wrap32(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

// Triples in 64 bits and clamps afterwards: 1,000,000,000 points tripled are 3,000,000,000, which
// becomes 2,147,483,647.
std::int32_t tripledIf(bool is3x, std::int64_t points) {
    const std::int64_t reward = is3x ? points * 3 : points;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(reward, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Without a carried record the reward is paid once, not tripled.
bool tripleReward() {
    const PersistentData* data = PersistentData::instance.get();
    return data && data->is3x;
}

}  // namespace

void GameManager::Register(engine::TypeRegistry& types) {
    types.component<GameManager>("GameManager")
        .field("isCarHit", &GameManager::isCarHit)
        .field("isRedLight", &GameManager::isRedLight)
        .field("signalCount", &GameManager::signalCount)
        .field("trafficLightCount", &GameManager::trafficLightCount)
        .field("driftPoint", &GameManager::driftPoint)
        .field("checkpointCount", &GameManager::checkpointCount)
        .field("levelBonus", &GameManager::levelBonus)
        .field("timer", &GameManager::timer)
        .field("cpFinished", &GameManager::cpFinished)
        .field("updateControl", &GameManager::updateControl)
        .operation("ShowAds", &GameManager::ShowAds);
}

void GameManager::awake() {
    // One referee per scene: a second one removes its own object.
    if (instance && instance.get() != this) {
        runtime().destroy(object());
        return;
    }
    instance = engine::Handle<GameManager>(this);
    // Reached only by the referee that stays; a rejected duplicate has returned above.
    TakeCharge();
}

void GameManager::onDestroy() {
    // A duplicate being destroyed must leave the surviving referee registered.
    if (instance.get() == this) instance.reset();
    LetGo();
}

void GameManager::start() {
    isCarHit = isRedLight = false;
    signalCount = trafficLightCount = 0;
    updateControl = true;
    cpFinished = false;
    outcome_ = {};
    // The bonus is read before the mode is chosen, because a Career replay sets it back to 0
    // below.
    if (const InstantiateManager* setUp = InstantiateManager::instance.get()) {
        carRigidbody = setUp->carRigidbody;
        levelBonus = setUp->levelBonus;
    }
    // These flags are static and outlive the level, so a bay touched in the previous one would
    // otherwise still count here.
    TriggerFront::isColliding = false;
    TriggerBack::isColliding = false;

    levelTypeDelegate.clear();
    switch (GameMode::gameType) {
        case GameMode::GameType::Career:
            if (const PersistentData* data = PersistentData::instance.get();
                data && data->selectedCareerLevel < data->unlockedCareer)
                levelBonus = 0;  // a replay earns no bonus
            setDriftTextShown(false);
            // The order matters: failure is tested first, so a car that has crashed while standing
            // in the bay is not paid.
            levelTypeDelegate = {&GameManager::GameOverCareer, &GameManager::LevelCompletedCareer};
            break;
        case GameMode::GameType::Checkpoint:
            InitCheckpoint();
            levelTypeDelegate = {&GameManager::StartTime};
            break;
        case GameMode::GameType::Drift:
            InitDrift();
            levelTypeDelegate = {&GameManager::StartTime};
            break;
        // Free lists no checks, so update has nothing to run and no check ends the level.
        case GameMode::GameType::Free: setDriftTextShown(false); break;
    }
}

void GameManager::InitCheckpoint() {
    checkpointCount = 0;
    const InstantiateManager* setUp = InstantiateManager::instance.get();
    // With no set-up the time is 0, and NextPoint then counts no marker.
    timer = setUp ? setUp->cpLevelTime : 0.0f;
    showTimer();
    setDriftTextShown(false);
    hideSignalButtons();
}

void GameManager::InitDrift() {
    driftPoint = 0;
    timer = kDriftSeconds;
    showTimer();
    setDriftTextShown(true);
    hideSignalButtons();
}

void GameManager::showTimer() {
    // Emptied first, so that each early return below leaves no fill, which makes StartTime return
    // at once.
    timerImg.reset();
    GameUIManager* ui = GameUIManager::instance.get();
    engine::Object* countdown = ui ? ui->timer.get() : nullptr;
    if (!countdown) {
        runtime().log().warning("rules: no countdown object; the time never runs out");
        return;
    }
    countdown->setActive(true);
    // The countdown's own image is its frame; the second image in its hierarchy is the fill.
    const auto images = countdown->getComponentsInChildren<engine::UiImage>(true);
    if (images.size() < 2) {
        runtime().log().warning("rules: the countdown has no fill image; the time never runs out");
        return;
    }
    timerImg = engine::Handle<engine::UiImage>(images[1]);
}

void GameManager::hideSignalButtons() {
    GameUIManager* ui = GameUIManager::instance.get();
    if (!ui) return;
    for (const auto* button : {&ui->signalLeftButton, &ui->signalRightButton})
        if (engine::Button* b = button->get()) b->object().setActive(false);
}

void GameManager::setDriftTextShown(bool shown) {
    GameUIManager* ui = GameUIManager::instance.get();
    if (engine::Text* text = ui ? ui->driftText.get() : nullptr) text->object().setActive(shown);
}

// Walks levelTypeDelegate in place, so no check may add or remove entries while it runs: that
// would invalidate the loop's iterators.
void GameManager::update() {
    // An ending stops the checks at once: a later check of the same frame must not pay out
    // a level that an earlier one has just failed.
    for (Check check : levelTypeDelegate) {
        if (!updateControl) break;
        (this->*check)();
    }
}

// Removes the three checks that start can list. The list is filled again only when start runs.
void GameManager::onDisable() {
    std::erase_if(levelTypeDelegate, [](Check check) {
        return check == &GameManager::LevelCompletedCareer || check == &GameManager::StartTime ||
               check == &GameManager::GameOverCareer;
    });
}

// ---- endings

void GameManager::end(LevelOutcome::State state, int panel, std::string reasonKey) {
    // The outcome is stored before the UI is looked up, so it is known even in a scene without
    // one. The caller must still clear updateControl.
    outcome_ = {state, panel, std::move(reasonKey)};
    if (GameUIManager* ui = GameUIManager::instance.get()) {
        ui->ShowGameEndMenu(panel);
        ui->ResetCarInput();
    }
}

// If the text object or the localization service is missing, the panel keeps its old reason, while
// outcome_ already holds the key.
void GameManager::setReason(const std::string& key) {
    GameUIManager* ui = GameUIManager::instance.get();
    engine::Text* reason = ui ? ui->gameOverReason.get() : nullptr;
    if (!reason) return;
    if (LocalizationService* text = LocalizationService::Instance(runtime())) reason->text = text->GetTextByKey(key);
}

// Changes only the carried record in memory; the coins are not stored until the caller runs Save.
void GameManager::pay(std::int32_t coins) {
    if (PersistentData* data = PersistentData::instance.get()) data->playerCoin = CoinsAfterGrant(data->playerCoin, coins);
}

void GameManager::GameOverCareer() {
    if (!RoadCheck::outOfRoad && !isCarHit && !isRedLight) return;
    // When several causes hold at once, a crash goes before a red light and a red light before
    // leaving the road: a car that hit an obstacle and ran off the road is reported as "crashed".
    const char* key = isCarHit ? "crashed" : isRedLight ? "redLight" : "outOfRoad";
    end(LevelOutcome::State::Failure, 1, key);
    setReason(key);
    // The flags that led here stay set, so without this the same failure would end the level again
    // on the next frame, advert included.
    updateControl = false;
    ADManager::ShowAD(runtime(), ADName::GameCompleteAD);
}

void GameManager::LevelCompletedCareer() {
    const std::optional<float> speed = carSpeedMps();
    // All three must hold: a known speed under the limit and both bay triggers touched. A missing
    // car gives no speed and so can't complete the level; the negated comparison also turns away a
    // NaN speed.
    if (!speed || !(*speed < kStandstillMps) || !TriggerFront::isColliding || !TriggerBack::isColliding) return;
    end(LevelOutcome::State::Success, 2);
    const std::int32_t points = CalculateCareerPoint();
    if (GameUIManager* ui = GameUIManager::instance.get()) {
        ui->TurnOffSignals();
        ui->SetScores(trafficLightCount, signalCount, levelBonus, points);
    }
    if (const InstantiateManager* setUp = InstantiateManager::instance.get())
        if (engine::Object* finish = setUp->finish.get()) finish->setActive(false);
    pay(points);
    // With level 5 the newest, finishing 5 unlocks 6, while finishing 3 leaves 5 in place.
    if (PersistentData* data = PersistentData::instance.get()) {
        // Only the newest level, or the last one, moves the career on; a replay unlocks nothing.
        if (data->selectedCareerLevel == data->careerLevelCount || data->selectedCareerLevel == data->unlockedCareer)
            data->unlockedCareer = data->selectedCareerLevel + 1;
    }
    // Comes after both the payment and the unlock, or the stored record would lack them.
    Save();
    updateControl = false;
}

void GameManager::NextPoint() {
    // Once the time is up a marker reached counts for nothing: the level is already lost.
    if (!(timer > 0.0f)) return;
    ++checkpointCount;
    InstantiateManager* setUp = InstantiateManager::instance.get();
    const std::int32_t count = setUp ? setUp->GetCpCount() : 0;
    // With three checkpoints, the first two arrivals move the marker to indexes 1 and 2, and the
    // third completes the level. Without a set-up the count is 0 while checkpointCount is already
    // at least 1, so neither branch runs and the null setUp is not dereferenced. A count past the
    // total does nothing.
    if (checkpointCount == count) {
        if (engine::Object* marker = setUp->cpIcon.get()) marker->setActive(false);
        CompletedCp();
    } else if (checkpointCount < count) {
        setUp->SetCpTransform(checkpointCount);
    }
}

void GameManager::CompletedCp() {
    end(LevelOutcome::State::Success, 3);
    const std::int32_t points = CalculateCpPoint();
    if (GameUIManager* ui = GameUIManager::instance.get()) ui->SetScores(checkpointCount, levelBonus, points);
    pay(points);
    cpFinished = true;
    if (PersistentData* data = PersistentData::instance.get()) {
        // The last level starts the round again.
        data->unlockedCheckpoint =
            data->selectedCheckpointLevel == data->checkpointLevelCount ? 1 : wrap32(std::int64_t{data->unlockedCheckpoint} + 1);
    }
    Save();
    // Stops StartTime, so the countdown can't run out on a level already won.
    updateControl = false;
    ADManager::ShowAD(runtime(), ADName::GameCompleteAD);
}

void GameManager::GameOverCp() {
    end(LevelOutcome::State::Failure, 1, "timeIsUp");
    setReason("timeIsUp");
    updateControl = false;
    ADManager::ShowAD(runtime(), ADName::GameCompleteAD);
}

// Keeps the elapsed time in the fill image alone; `timer` stays at the level's total until the
// end. Each frame takes off its share of that total: in Drift, a 0.02 s frame removes 0.02 / 50 =
// 0.0004, so a fill that starts at 1 lasts 50 s. The test for a positive timer also keeps a zero
// total out of the division.
void GameManager::StartTime() {
    engine::UiImage* fill = timerImg.get();
    if (!fill) return;
    if (timer > 0.0f) {
        // Game time: a paused game (time scale 0) holds the countdown.
        fill->fillAmount = std::clamp(fill->fillAmount - runtime().time().deltaTime / timer, 0.0f, 1.0f);
    }
    if (fill->fillAmount > 0.0f) return;
    // NextPoint reads this 0 as time up and refuses markers reached afterwards.
    timer = 0.0f;
    if (GameMode::gameType == GameMode::GameType::Checkpoint) {
        // A second guard beside updateControl: a finished checkpoint level is not turned into a
        // loss.
        if (!cpFinished) GameOverCp();
    } else if (GameMode::gameType == GameMode::GameType::Drift) {
        CompletedDrift();
    }
}

void GameManager::CompletedDrift() {
    end(LevelOutcome::State::Success, 4);
    // Computed once, so the total on the panel and the coins paid are the same number.
    const std::int32_t points = CalculateDriftPoint();
    if (GameUIManager* ui = GameUIManager::instance.get()) ui->SetDriftScores(driftPoint, kDriftBonus, points);
    pay(points);
    Save();
    updateControl = false;
    ADManager::ShowAD(runtime(), ADName::GameCompleteAD);
}

void GameManager::ShowAds() { ADManager::ShowAD(runtime(), ADName::GameCompleteAD); }

// ---- points

std::int32_t GameManager::CalculateCareerPoint() const {
    // Two signals, three green lights and a bonus of 50 give (2 + 3) * 10 + 50 = 100, or 300 when
    // tripled. The first operand is widened so that the whole sum is formed in 64 bits.
    return tripledIf(tripleReward(),
                     (std::int64_t{signalCount} + trafficLightCount) * 10 + levelBonus);
}

std::int32_t GameManager::CalculateCpPoint() const {
    // Five checkpoints with a bonus of 100 give 150, or 450 when tripled.
    return tripledIf(tripleReward(), std::int64_t{levelBonus} + std::int64_t{checkpointCount} * 10);
}

std::int32_t GameManager::CalculateDriftPoint() const {
    // The bonus is the fixed kDriftBonus, not levelBonus: 250 drift points give 350, or 1050 when
    // tripled.
    return tripledIf(tripleReward(), std::int64_t{driftPoint} + kDriftBonus);
}

// Runs the same formula as the ending, without paying or saving, so it can be asked for at any
// moment of the level.
std::int32_t GameManager::score() const {
    switch (GameMode::gameType) {
        case GameMode::GameType::Career: return CalculateCareerPoint();
        case GameMode::GameType::Checkpoint: return CalculateCpPoint();
        case GameMode::GameType::Drift: return CalculateDriftPoint();
        case GameMode::GameType::Free: break;
    }
    return 0;
}

std::optional<float> GameManager::carSpeedMps() const {
    const engine::VehicleController* car = carRigidbody.get();
    const engine::Vehicle* vehicle = car ? car->vehicle() : nullptr;
    auto* physics = runtime().service<engine::PhysicsSystem>();
    // An empty result is kept apart from 0, since a speed of 0 would let LevelCompletedCareer take
    // a missing car for a parked one.
    if (!vehicle || !physics || !physics->world().isValid(vehicle->body())) return std::nullopt;
    // A car resting on its springs keeps a small vertical jitter that never settles below the
    // standstill speed, so the standstill is judged on the ground plane.
    glm::vec3 v = physics->world().linearVelocity(vehicle->body());
    v.y = 0.0f;
    // A velocity of (0.006, 0.2, 0.006) counts as about 0.0085 m/s here, under the limit of 0.01,
    // although the full vector is far above it.
    return glm::length(v);
}

// ---- the player record

SavedRecords* GameManager::records() {
    SavedRecords* saved = SavedRecords::Of(runtime());
    // The flag holds the warning to one for this component, however often Save is called.
    if (!saved && !warnedNoStore_) {
        runtime().log().warning("rules: no settings store or data directory; progress is not saved");
        warnedNoStore_ = true;
    }
    return saved;
}

void GameManager::Save() {
    const PersistentData* data = PersistentData::instance.get();
    if (!data) {
        runtime().log().warning("rules: no carried record; the player record is not saved");
        return;
    }
    // An unlockedCareer of 300 would be stored as 44 (300 - 256), while the coins are passed on
    // without a narrowing cast.
    GameData record;
    // The stored counters are 8 bits wide: they keep the low 8 bits, as the record's readers expect.
    record.ownedCarIndex = static_cast<std::uint8_t>(data->ownedCarIndex);
    record.playerCoin = data->playerCoin;
    record.unlockedCheckpoint = static_cast<std::uint8_t>(data->unlockedCheckpoint);
    record.unlockedCareer = static_cast<std::uint8_t>(data->unlockedCareer);
    record.isRemovedAds = data->isRemovedAds;
    record.is3x = data->is3x;
    // Updated even when there is no store to take the write below, so it shows the record as Save
    // last built it.
    gameData = record;
    if (SavedRecords* saved = records()) saved->writeGameData(gameData);
}

}  // namespace game
