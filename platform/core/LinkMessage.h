#pragma once
// Messages between the programs. A program window is reached through a link endpoint (see
// LinkEndpoint.h) named by a number, which is what the programs pass on command lines and in wParam
// where they once passed window handles. Registered messages travel by their text: each process keeps
// its own registry that gives every text one stable id for the life of the process.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pellora {

// An endpoint id: a positive number, written in decimal on command lines; 0 means none.
using LinkEndpointId = long long;

// Messages with fixed numbers travel by number; registered ones (from kFirstRegisteredMessage on)
// travel by their text.
constexpr unsigned WM_COPYDATA = 0x004A;
// Asks the receiving program to restore its main window when it is minimised and bring it to the front.
// A program raises itself: no program can take the focus away from another on every desktop.
constexpr unsigned WM_APP_RAISE = 0x8001;
constexpr unsigned kFirstRegisteredMessage = 0xC000;

// The id of a message text, registered on first use. 0 for an empty or overlong text.
unsigned RegisterLinkMessage(std::string_view text);
// The text of a registered id; empty for any other id.
std::string LinkMessageText(unsigned id);

constexpr std::size_t kLinkMessageTextMax = 255;  // longest message text
constexpr std::size_t kLinkCopyDataMax = 65536;   // most bytes one copy-data message carries
constexpr std::size_t kLinkPathMax = 4095;        // longest path a copy-data path record may hold

struct LinkMessage {
    unsigned message = 0;  // a system number or a registered id of this process
    long long wParam = 0;
    long long lParam = 0;
    unsigned long long dataTag = 0;   // copy-data: the sender's tag (dwData)
    std::vector<unsigned char> data;  // copy-data: the bytes
    bool awaitsReply = false;         // sent (the sender waits for the handler's result), not posted
};

// The bytes of a path record: the path and its terminating zero. Empty when the path is longer than
// kLinkPathMax or holds a zero byte.
std::vector<unsigned char> MakeCopyDataPath(std::string_view path);
// Reads a path record. False when the bytes are not one zero-terminated path of at most kLinkPathMax
// characters; `path` is then left empty.
bool ReadCopyDataPath(const LinkMessage& message, std::string& path);

}  // namespace pellora
