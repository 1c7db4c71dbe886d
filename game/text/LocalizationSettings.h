#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

// Where the text service keeps the language last set (the "localization" setting). The program
// provides one to the runtime (`runtime.provide<LocalizationSettings>(...)`); without one the
// service still works and simply remembers nothing.
class LocalizationSettings {
public:
    static constexpr std::string_view kKey = "localization";

    virtual ~LocalizationSettings() = default;
    virtual std::optional<std::string> storedLocalization() const = 0;
    virtual void storeLocalization(std::string_view name) = 0;
};

// Adapts any key-value store with has / getString / setString, such as the settings store.
template <class Store>
class StoreLocalizationSettings : public LocalizationSettings {
public:
    explicit StoreLocalizationSettings(Store& store) : store_(store) {}

    std::optional<std::string> storedLocalization() const override {
        const std::string key(kKey);
        if (!store_.has(key)) return std::nullopt;
        return std::string(store_.getString(key));
    }
    void storeLocalization(std::string_view name) override { store_.setString(std::string(kKey), std::string(name)); }

private:
    Store& store_;
};

}  // namespace game
