#pragma once
#include <functional>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/presentation/PresentationStyle.h"

namespace zorvic {

// The message box: a text and up to three buttons. Every press runs the
// button's action, then closes the box (unless the action opened another alert).
class AlertManager : public engine::Component {
public:
    using Handler = std::function<void()>;

    // Authored with the scene.
    engine::Text* _message = nullptr;
    engine::Button* _confirmeButton = nullptr;
    engine::Button* _cancelButton = nullptr;
    engine::Button* _otherButton = nullptr;

    Handler ConfirmeAction;
    Handler CancelAction;
    Handler OtherAction;
    // Run when an alert opens / closes.
    engine::Action<> ActivateAction;
    engine::Action<> UnActivateAction;

    // Wires the box's own show/hide and the three buttons; run once.
    void Init();
    // An empty label hides its button; a shown button gets the given action,
    // replacing that of an earlier alert. With no label at all the box still
    // offers the translated "OK", so it can always be closed.
    void Alert(const std::string& message, const std::string& okMessage = {}, Handler okAction = {},
               const std::string& cancelMessage = {}, const std::string& otherMessage = {}, Handler cancelAction = {},
               Handler otherAction = {});

    // The hidden box (a rounded card with a title, the message and a row of
    // buttons) inside layer.
    static AlertManager* Build(engine::GameObject* layer, const AlertStyle& style = {});

private:
    void Press(const Handler& action);
    // Shows the button exactly when it has a label, and then gives it the action.
    static void Offer(engine::Button* button, const std::string& label, Handler action, Handler& slot);
    static std::string OkLabel();

    // Alerts opened so far: tells a button whether its action opened the next one.
    int _openings = 0;
};

}  // namespace zorvic
