#pragma once
#include <string>

#include "engine/core/Task.h"

namespace sdk {

// Permission to show the review flow once.
struct ReviewTicket {
    std::string id;
};

struct ReviewTicketResult {
    bool ok = false;
    std::string error;
    ReviewTicket ticket;
};

struct ReviewResult {
    bool ok = false;
    std::string error;
};

// The in-app review prompt: ask for a ticket ahead of time, then launch
// the flow with it.
class IReviewService {
public:
    virtual ~IReviewService() = default;
    virtual engine::Task<ReviewTicketResult> RequestReviewFlow() = 0;
    virtual engine::Task<ReviewResult> LaunchReviewFlow(const ReviewTicket& ticket) = 0;
};

}  // namespace sdk
