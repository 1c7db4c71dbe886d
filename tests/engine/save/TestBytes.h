#pragma once

#include <mcrypt.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/save/CryptoPrimitives.h"
#include "engine/save/RecordCodec.h"

using Bytes = std::vector<std::uint8_t>;

inline Bytes fromHex(std::string_view hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(std::uint8_t(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

inline Bytes toBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

inline Bytes randomBytes(std::mt19937& random, std::size_t count) {
    Bytes bytes(count);
    for (auto& byte : bytes) byte = std::uint8_t(random());
    return bytes;
}

// libmcrypt's Rijndael in CBC mode over input that is already a whole number of blocks; the
// IV's length picks the block size ("rijndael-256" for the records' 32 bytes).
inline Bytes mcryptCbc(const Bytes& key, const Bytes& iv, Bytes data, bool decrypt = false) {
    std::string algorithm = "rijndael-" + std::to_string(iv.size() * 8);
    MCRYPT module = mcrypt_module_open(algorithm.data(), nullptr, const_cast<char*>("cbc"), nullptr);
    if (module == MCRYPT_FAILED) throw std::runtime_error("mcrypt has no " + algorithm);
    Bytes ivCopy = iv;
    if (mcrypt_generic_init(module, const_cast<std::uint8_t*>(key.data()), int(key.size()), ivCopy.data()) < 0)
        throw std::runtime_error("mcrypt init failed");
    if (!data.empty()) {
        if (decrypt)
            mdecrypt_generic(module, data.data(), int(data.size()));
        else
            mcrypt_generic(module, data.data(), int(data.size()));
    }
    mcrypt_generic_deinit(module);
    mcrypt_module_close(module);
    return data;
}

// A stored record built around any plaintext bytes (already padded as the caller wants),
// sealed with libmcrypt: forms the encoder would never produce.
inline std::string sealRaw(std::string_view password, const Bytes& paddedPlain, std::mt19937& random) {
    using engine::RecordFormat;
    Bytes salt = randomBytes(random, RecordFormat::kSaltBytes);
    Bytes iv = randomBytes(random, RecordFormat::kIvBytes);
    Bytes key = *engine::pbkdf2HmacSha1(password, salt, RecordFormat::kKeyIterations, RecordFormat::kKeyBytes);
    Bytes sealed = mcryptCbc(key, iv, paddedPlain);
    Bytes whole = salt;
    whole.insert(whole.end(), iv.begin(), iv.end());
    whole.insert(whole.end(), sealed.begin(), sealed.end());
    return engine::base64Encode(whole);
}

inline Bytes pkcs7(Bytes data, std::size_t block = 32) {
    std::size_t padding = block - data.size() % block;
    data.insert(data.end(), padding, std::uint8_t(padding));
    return data;
}
