// The wav output: what plays, mixed, written to a RIFF/WAVE file (PCM, mono,
// 22050 Hz, 16 bit) in order, without the idle time between. The sizes in the
// header are brought up to date after every write, so the file is whole
// whenever the program stops.
#include "platform/sound/output.h"
#include "platform/sound/synth.h"

#include <array>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace plat::sound {
namespace {

constexpr std::uint32_t kHeaderBytes = 44;
// Data bytes the 32-bit RIFF size can still describe.
constexpr std::uint64_t kMaxDataBytes = 0xFFFFFFFFull - (kHeaderBytes - 8);

void PutU16(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
void PutU32(unsigned char* p, std::uint32_t v) {
    PutU16(p, v & 0xFFFF);
    PutU16(p + 2, v >> 16);
}

std::array<unsigned char, kHeaderBytes> Header(std::uint32_t dataBytes) {
    std::array<unsigned char, kHeaderBytes> h{};
    std::memcpy(&h[0], "RIFF", 4);
    PutU32(&h[4], kHeaderBytes - 8 + dataBytes);
    std::memcpy(&h[8], "WAVEfmt ", 8);
    PutU32(&h[16], 16);              // format chunk size
    PutU16(&h[20], 1);               // PCM
    PutU16(&h[22], 1);               // channels
    PutU32(&h[24], kSampleRate);     // frames per second
    PutU32(&h[28], kSampleRate * 2); // bytes per second
    PutU16(&h[32], 2);               // bytes per frame
    PutU16(&h[34], 16);              // bits per sample
    std::memcpy(&h[36], "data", 4);
    PutU32(&h[40], dataBytes);
    return h;
}

bool WriteAll(int fd, const unsigned char* p, std::size_t n, off_t at) {
    while (n > 0) {
        ssize_t w = ::pwrite(fd, p, n, at);
        if (w < 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
        at += w;
    }
    return true;
}

class WavOutput : public ClockedOutput {
public:
    explicit WavOutput(int fd) : fd_(fd) {}
    ~WavOutput() override {
        Pump();
        ::close(fd_);
    }
    std::string Kind() const override { return "wav"; }

protected:
    void Deliver(const Mixer::Taken& taken) override {
        if (failed_) return;
        const std::uint64_t bytes = taken.mixed.size() * 2;
        if (dataBytes_ + bytes > kMaxDataBytes) return; // the file is full; it stays whole
        std::vector<unsigned char> le(bytes);
        for (std::size_t i = 0; i < taken.mixed.size(); ++i)
            PutU16(&le[i * 2], static_cast<std::uint16_t>(taken.mixed[i]));
        if (!WriteAll(fd_, le.data(), le.size(), static_cast<off_t>(kHeaderBytes + dataBytes_))) {
            failed_ = true; // a full disk: what was written stays described
            return;
        }
        dataBytes_ += bytes;
        auto h = Header(static_cast<std::uint32_t>(dataBytes_));
        WriteAll(fd_, h.data(), h.size(), 0);
    }

private:
    int fd_;
    std::uint64_t dataBytes_ = 0;
    bool failed_ = false;
};

} // namespace

std::shared_ptr<SoundOutput> MakeWavOutput(const std::string& hostPath) {
    int fd = ::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    auto h = Header(0);
    if (!WriteAll(fd, h.data(), h.size(), 0)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_shared<WavOutput>(fd);
}

} // namespace plat::sound
