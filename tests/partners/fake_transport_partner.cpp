// The fake transport partner as a separate program:
//   fake_transport_partner <window number, hexadecimal> <steps> <iterations per step> <concentration>
// It talks to the solver through the system's shared objects and prints the order of the turns it got
// ('B' before a step or after the last, 'I' after an iteration) on one line. Exit code 0 when the
// conversation ran to its end, 2 when the objects were not found or the solver fell silent, 1 on bad
// arguments.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "partners/FakeTransportPartner.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <window hex> <steps> <iterations per step> <concentration>\n",
                     argv[0]);
        return 1;
    }
    pellora::test::TransportPartnerScript script;
    script.handle = std::strtoull(argv[1], nullptr, 16);
    script.steps = std::atoi(argv[2]);
    script.iterations.assign(static_cast<std::size_t>(script.steps > 0 ? script.steps : 0),
                             std::atoi(argv[3]));
    script.concentration = std::atof(argv[4]);
    pellora::test::FakeTransportPartner partner(pellora::channel::PosixSpace(), script);
    const pellora::test::TransportPartnerRecord record = partner.Run();
    std::printf("%s\n", record.order.c_str());
    return record.found && !record.timedOut ? 0 : 2;
}
