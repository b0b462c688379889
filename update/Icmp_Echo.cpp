/*
 * Adapts the platform ICMP echo backend to the Qt-facing Echo_Client, turning the backend's UTF-8
 * reason into a QString only when a send fails.
 */
#include "update/Icmp_Echo.h"

#include "update/Icmp_Echo_Backend.h"

namespace UBoot {

namespace {

class System_Echo_Client final : public Echo_Client {
public:
    bool Send_Request(quint32 address, int size, QString* reason) override {
        std::string why;
        const bool sent = echo_->Send_Request(address, size, &why);
        if (!sent && reason)
            *reason = QString::fromUtf8(why);
        return sent;
    }
    int Wait_Reply(int max_ms) override { return echo_->Wait_Reply(max_ms); }

private:
    // Made with the client and kept, so the backend's socket or handle is reused for every
    // request.
    std::unique_ptr<Platform::Icmp_Echo> echo_ = Platform::Make_Icmp_Echo();
};

} // namespace

std::unique_ptr<Echo_Client> Make_System_Echo_Client() { return std::make_unique<System_Echo_Client>(); }

} // namespace UBoot
