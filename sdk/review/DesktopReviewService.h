#pragma once
#include <optional>
#include <set>
#include <string>

#include "sdk/overlay/OverlayHost.h"
#include "sdk/review/IReviewService.h"

namespace sdk {

// Tickets are issued at once and used once. The flow shows a small prompt:
// Rate completes without error; Later ends with the error "Later", so the
// game asks again another time.
class DesktopReviewService : public IReviewService {
public:
    engine::Task<ReviewTicketResult> RequestReviewFlow() override;
    engine::Task<ReviewResult> LaunchReviewFlow(const ReviewTicket& ticket) override;

private:
    void Finish(ReviewResult result);

    int issued_ = 0;
    std::set<std::string> tickets_;
    std::optional<engine::TaskCompletionSource<ReviewResult>> running_;
    OverlayHost prompt_{"ReviewPrompt"};
};

}  // namespace sdk
