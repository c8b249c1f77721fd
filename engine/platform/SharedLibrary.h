#pragma once
#include <string>
#include <type_traits>

namespace engine {

// A system library opened at run time rather than linked: what the game
// needs only sometimes should not be mapped at every launch. The library
// stays loaded for the rest of the run.
class SharedLibrary {
public:
    // Opens it by soname; on failure `problem` says why.
    bool Open(const char* soname, std::string& problem);
    // Points `function` at the named symbol; false, leaving it null, when absent.
    template <class F>
    bool Find(F*& function, const char* name) const {
        static_assert(std::is_function_v<F>);
        function = reinterpret_cast<F*>(Symbol(name));
        return function != nullptr;
    }

private:
    void* Symbol(const char* name) const;
    void* handle_ = nullptr;
};

}  // namespace engine
