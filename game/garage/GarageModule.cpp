/*
 * Connects the garage to a runtime: it provides the record and wallet services, registers the
 * component and asset types, and adds two automation fields. The field callbacks look up the live
 * instances each time they are called instead of capturing a garage, so they keep working as menu
 * scenes come and go.
 */
#include "game/garage/GarageModule.h"

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "game/garage/CarData.h"
#include "game/garage/Garage.h"
#include "game/garage/GarageWallet.h"
#include "game/garage/IAP.h"
#include "game/garage/SavedRecords.h"
#include "game/garage/ShowroomCamera.h"
#include "game/garage/Turntable.h"
#include "game/shared/PersistentData.h"

namespace game {

void RegisterGarageModule(engine::Runtime& runtime) {
    // Garage::Load finds its records through SavedRecords::Of, so they are provided before a
    // garage can be created from the registered type.
    SavedRecords::Provide(runtime);
    GarageWallet::Provide(runtime);
    Garage::Register(runtime.types());
    CarData::Register(runtime.types());
    IAP::Register(runtime.types());
    ShowroomCamera::Register(runtime.types());
    Turntable::Register(runtime.types());
    runtime.automation().addField("garage", []() -> nlohmann::ordered_json {
        Garage* g = Garage::instance.get();
        // Reported as JSON null when there is no garage.
        if (!g) return nullptr;
        return {{"playerCoin", g->playerCoin},
                {"ownedCarIndex", g->ownedCarIndex},
                {"unlockedCareerLevel", g->unlockedCareerLevel},
                {"unlockedCheckpointLevel", g->unlockedCheckpointLevel},
                {"carIndex", g->carIndex},
                {"carOrderIndex", g->carOrderIndex},
                {"currentRimIndex", g->currentRimIndex},
                {"currentColorIndex", g->currentColorIndex},
                {"upgradeTypeIndex", g->upgradeTypeIndex}};
    });
    runtime.automation().addField("coins", []() -> nlohmann::ordered_json {
        // The garage is asked first because it holds the live balance; PersistentData receives
        // that balance when SetPersistentData runs and may lag behind until then.
        if (Garage* g = Garage::instance.get()) return g->playerCoin;
        if (PersistentData* d = PersistentData::instance.get()) return d->playerCoin;
        return nullptr;
    });
}

}  // namespace game
