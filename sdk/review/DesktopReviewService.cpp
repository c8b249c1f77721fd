/*
 * Runs a rating prompt in two steps: a request issues a ticket, and a launch spends it to open the
 * prompt. The launch task stays open until a button calls Finish, and running_ marks that time, so
 * one flow runs at once.
 */
#include "sdk/review/DesktopReviewService.h"

#include "engine/core/Log.h"
#include "sdk/review/ReviewPrompt.h"

namespace sdk {
namespace {

engine::Task<ReviewResult> Failed(const std::string& error) {
    engine::Log::Warning("Review: " + error);
    return engine::Task<ReviewResult>::FromResult({false, error});
}

}  // namespace

engine::Task<ReviewTicketResult> DesktopReviewService::RequestReviewFlow() {
    ReviewTicket ticket{"desktop-review-" + std::to_string(++issued_)};
    tickets_.insert(ticket.id);
    return engine::Task<ReviewTicketResult>::FromResult({true, "", ticket});
}

engine::Task<ReviewResult> DesktopReviewService::LaunchReviewFlow(const ReviewTicket& ticket) {
    if (!tickets_.contains(ticket.id)) return Failed("unknown or used review ticket");
    if (running_) return Failed("a review flow is already on screen");
    engine::GameObject* content = prompt_.Open();
    if (!content) return Failed("no scene to show the review prompt in");
    // Spent only once the prompt has opened, so a launch refused above can be retried with the
    // same ticket.
    tickets_.erase(ticket.id);
    running_.emplace();
    ReviewPrompt::Build(content, [this] { Finish({true, ""}); }, [this] { Finish({false, "Later"}); });
    return running_->GetTask();
}

void DesktopReviewService::Finish(ReviewResult result) {
    // A second button press after the flow has ended does nothing.
    if (!running_) return;
    // Copied out so that running_ is cleared and the prompt closed before the result is delivered;
    // code resumed by it can launch the next flow.
    engine::TaskCompletionSource<ReviewResult> done = *running_;
    running_.reset();
    prompt_.Close();
    engine::Log::Info(result.ok ? "Review: rated" : "Review: later");
    done.SetResult(std::move(result));
}

}  // namespace sdk
