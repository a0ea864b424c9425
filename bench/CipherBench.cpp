// Cost of the toolkit's cipher helpers on a 1 KiB JSON body, the size of a typical post.
#include <benchmark/benchmark.h>

#include <string>

#include "toolkit/AesUtil.h"
#include "toolkit/DESUtil.h"
#include "toolkit/MD5Util.h"

namespace {

// Times AES in both directions, a DES round trip and an MD5 hash over one fixed JSON text,
// prepared before each loop so that only the helper calls are measured.
std::string Body() {
    std::string s = "{\"items\":[";
    while (s.size() < 1000) s += "{\"id\":12,\"name\":\"tile\"},";
    // The text starts at 10 characters and grows by 24 a turn, reaching 1018 after 42 turns; its
    // trailing comma becomes the closing bracket, which keeps the JSON valid.
    s.back() = ']';
    return s + "}";
}

void AesEncrypt(benchmark::State& state) {
    std::string body = Body();
    for (auto _ : state) benchmark::DoNotOptimize(Halvex::AesUtil::encryptWithAES(body));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(AesEncrypt);

void AesDecrypt(benchmark::State& state) {
    std::string cipher = Halvex::AesUtil::encryptWithAES(Body());
    for (auto _ : state) benchmark::DoNotOptimize(Halvex::AesUtil::decryptWithAES(cipher));
}
BENCHMARK(AesDecrypt);

void DesRoundTrip(benchmark::State& state) {
    std::string body = Body();
    const std::vector<std::uint8_t> key = {'1', '2', '3', '4', '5', '6', '7', '8'};
    // One iteration holds both directions, so the time reported is the sum of encrypting and
    // decrypting.
    for (auto _ : state)
        benchmark::DoNotOptimize(Halvex::DESUtil::DESDecrypt(Halvex::DESUtil::DESEncrypt(body, key, key), key, key));
}
BENCHMARK(DesRoundTrip);

void Md5Hex(benchmark::State& state) {
    std::string body = Body();
    for (auto _ : state) benchmark::DoNotOptimize(Halvex::MD5Util::GetMD5Hash(body));
}
BENCHMARK(Md5Hex);

}  // namespace

BENCHMARK_MAIN();
