#pragma once
#include <vector>

#include "sdk/core/PendingCalls.h"
#include "sdk/review/IReviewService.h"

namespace sdk {

// Review for tests: each call waits until the test completes it.
class FakeReviewService : public IReviewService {
public:
    engine::Task<ReviewTicketResult> RequestReviewFlow() override {
        ++requests;
        return requests_.Add();
    }
    engine::Task<ReviewResult> LaunchReviewFlow(const ReviewTicket& ticket) override {
        launchedTickets.push_back(ticket);
        return launches_.Add();
    }

    // Finish the oldest waiting call; false when none waits.
    bool CompleteRequest(ReviewTicketResult result) { return requests_.CompleteOldest(std::move(result)); }
    bool CompleteLaunch(ReviewResult result) { return launches_.CompleteOldest(std::move(result)); }

    int requests = 0;
    std::vector<ReviewTicket> launchedTickets;

private:
    PendingCalls<ReviewTicketResult> requests_;
    PendingCalls<ReviewResult> launches_;
};

}  // namespace sdk
