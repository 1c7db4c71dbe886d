#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Result.h"
#include "engine/core/Routine.h"
#include "engine/io/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/ads/CrossPromotionGame.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// A full-screen panel of the menu that promotes another game of ours: its picture, a button to
// its store page, and a way to close. What is promoted comes from a document downloaded at every
// load of the menu; the picture is downloaded once and kept under the data folder's
// "/CrossCache". The player's answer is remembered per promoted game (PromotionAnswers):
// opened, the panel never comes back; closed, it comes back on one menu visit in four.
//
// The first display attempt of a run never shows the panel (its picture is fetched and cached
// all the same), and no attempt shows it while the gifts component's last draw asked for
// adverts instead. Opening the store may pay a prize 2 s later, once per promoted game: it is
// owed in the store from the press, and paid at the next menu start if the player left first.
class CrossPromotion : public engine::Component {
public:
    static constexpr double kPrizeDelaySeconds = 2.0;
    static constexpr double kRewardShownSeconds = 2.0;

    // The promotion document's address (scene content); --online-base may move it.
    std::string jsonRawURL;
    engine::Handle<engine::Object> Panel_CrossPromotion;
    engine::Handle<engine::Object> RewardPanel;
    engine::Handle<engine::RawImage> Image_Background;
    engine::Handle<engine::Text> buttonText;
    engine::Handle<engine::Text> rewardText;
    // Copied from the document.
    std::string gameId;
    std::string global_playStoreID;
    bool isReward = false;
    std::int32_t rewardAmount = 0;
    // The cache folder, recomputed on every use.
    std::string imageDirectory;
    // Wall-clock seconds each download may take before it is given up.
    float documentTimeoutSeconds = 20.0f;
    float pictureTimeoutSeconds = 60.0f;

    // True when the application starts; false after the first display attempt.
    static inline bool isFirstOpen = true;

    static void Register(engine::TypeRegistry& types);
    // A new run (tests).
    static void BeginRun() { isFirstOpen = true; }

    // The panel's buttons.
    void OpenPlatformStore();
    void CloseCrossPromotion();

    engine::Routine Load_CrossPromotion();
    engine::Routine DisplayCrossPromotion(const CrossPromotion_Game& game);
    engine::Routine WaitAndGivePrize();
    static engine::Result<CrossPromotion_Game> ParseJSON_ToGame(std::string_view json);
    // "{0}/{1}.jpg" of the cache folder and a name IsPromotionName accepted; empty without a
    // data folder.
    std::string GetImagePath(std::string_view name);
    // The data folder followed by "/CrossCache"; empty without a data folder.
    std::string GetImageDirectory();

protected:
    void start() override;

private:
    std::shared_ptr<const engine::Image> CachedPicture(const std::string& file);
    void StorePicture(const std::string& file, const engine::Image& picture);
    // Pays the prizes of earlier visits whose wait was cut short, and shows their sum.
    engine::Routine PayOwedPrizes();
    engine::Routine ShowReward(std::int32_t amount);
};

}  // namespace game
