// InlineFunction: a move-only std::function that keeps callables of up to `Room` bytes inside
// itself, so storing a lambda with a few handles and values in it allocates nothing (the
// standard library's inline room is two pointers). Larger callables go to the heap, as with
// std::function. Empty when made from nullptr, an empty std::function or a null pointer.
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t Room = 48>
class InlineFunction;

namespace inline_function_detail {
template <class T>
struct IsNullable : std::bool_constant<std::is_pointer_v<T> || std::is_member_pointer_v<T>> {};
template <class S>
struct IsNullable<std::function<S>> : std::true_type {};
template <class S, std::size_t R>
struct IsNullable<InlineFunction<S, R>> : std::true_type {};
}  // namespace inline_function_detail

template <class R, class... Args, std::size_t Room>
class InlineFunction<R(Args...), Room> {
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}  // NOLINT: as std::function
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InlineFunction> &&
                                       std::is_invocable_r_v<R, D&, Args...>>>
    InlineFunction(F&& f) {  // NOLINT: lambdas convert as they do to std::function
        Assign<D>(std::forward<F>(f));
    }
    InlineFunction(InlineFunction&& other) noexcept { TakeFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InlineFunction> &&
                                       std::is_invocable_r_v<R, D&, Args...>>>
    InlineFunction& operator=(F&& f) {
        Reset();
        Assign<D>(std::forward<F>(f));
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    // Calls the callable; calling an empty one throws std::bad_function_call, as std::function.
    R operator()(Args... args) const {
        if (!ops_) throw std::bad_function_call();
        return ops_->call(const_cast<void*>(static_cast<const void*>(storage_)),
                          std::forward<Args>(args)...);
    }
    // True when F is kept inside (no heap block).
    template <class F>
    static constexpr bool FitsInline() {
        return sizeof(F) <= Room && alignof(F) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<F>;
    }

private:
    struct Ops {
        R (*call)(void* storage, Args&&... args);
        void (*move)(void* from, void* to);  // into empty storage; leaves `from` destroyed
        void (*destroy)(void* storage);
    };

    template <class D>
    static const Ops* InlineOps() {
        static const Ops ops{[](void* s, Args&&... args) -> R {
                                 return std::invoke(*static_cast<D*>(s),
                                                    std::forward<Args>(args)...);
                             },
                             [](void* from, void* to) {
                                 D* f = static_cast<D*>(from);
                                 ::new (to) D(std::move(*f));
                                 f->~D();
                             },
                             [](void* s) { static_cast<D*>(s)->~D(); }};
        return &ops;
    }
    template <class D>
    static const Ops* HeapOps() {
        static const Ops ops{
            [](void* s, Args&&... args) -> R {
                return std::invoke(**static_cast<D**>(s), std::forward<Args>(args)...);
            },
            [](void* from, void* to) { *static_cast<D**>(to) = *static_cast<D**>(from); },
            [](void* s) { delete *static_cast<D**>(s); }};
        return &ops;
    }

    template <class D, class F>
    void Assign(F&& f) {
        if constexpr (inline_function_detail::IsNullable<D>::value) {
            if (!f) return;
        }
        if constexpr (FitsInline<D>()) {
            ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
            ops_ = InlineOps<D>();
        } else {
            *reinterpret_cast<D**>(storage_) = new D(std::forward<F>(f));
            ops_ = HeapOps<D>();
        }
    }
    void TakeFrom(InlineFunction& other) noexcept {
        if (!other.ops_) return;
        other.ops_->move(other.storage_, storage_);
        ops_ = other.ops_;
        other.ops_ = nullptr;
    }
    void Reset() {
        if (!ops_) return;
        const Ops* ops = ops_;
        ops_ = nullptr;
        ops->destroy(storage_);
    }

    static_assert(Room >= sizeof(void*), "room for at least the heap pointer");
    alignas(std::max_align_t) unsigned char storage_[Room];
    const Ops* ops_ = nullptr;
};

}  // namespace engine
