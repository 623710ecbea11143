// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "core/field.h"

namespace vantorel {

// Why a text, an answer, a line or a file was refused: what is wrong, in words for the person
// who typed it, and the field at fault when there is one.
struct Refusal {
    std::string message;
    std::optional<Field> field;
    std::optional<Answer> answer;  // the answer or setting at fault, when it is one of those
};

// What an operation gives: its value, or the refusal that says why there is none. This is how
// the engine and the export refuse, everywhere: nothing is thrown for it, and no special value
// stands for a failure.
template <typename T>
class [[nodiscard]] Result {
   public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}            // NOLINT: a value is a result
    Result(Refusal refusal) : state_(std::in_place_index<1>, std::move(refusal)) {}  // NOLINT: so is a refusal

    [[nodiscard]] bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    [[nodiscard]] const T& value() const& { return std::get<0>(state_); }
    [[nodiscard]] T& value() & { return std::get<0>(state_); }
    [[nodiscard]] T&& value() && { return std::get<0>(std::move(state_)); }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }

    [[nodiscard]] const Refusal& refusal() const& { return std::get<1>(state_); }
    [[nodiscard]] Refusal&& refusal() && { return std::get<1>(std::move(state_)); }

   private:
    std::variant<T, Refusal> state_;
};

// An operation that gives nothing but may be refused.
template <>
class [[nodiscard]] Result<void> {
   public:
    Result() = default;
    Result(Refusal refusal) : refusal_(std::move(refusal)) {}  // NOLINT: a refusal is a result

    [[nodiscard]] bool ok() const { return !refusal_.has_value(); }
    explicit operator bool() const { return ok(); }
    [[nodiscard]] const Refusal& refusal() const& { return *refusal_; }
    [[nodiscard]] Refusal&& refusal() && { return std::move(*refusal_); }

   private:
    std::optional<Refusal> refusal_;
};

// A refusal with its message, and the field at fault when there is one.
inline Refusal refused(std::string message, std::optional<Field> field = std::nullopt) {
    return Refusal{std::move(message), field, std::nullopt};
}

// A refusal of one of the export's answers or the check's settings.
inline Refusal refused(std::string message, Answer answer) { return Refusal{std::move(message), std::nullopt, answer}; }

}  // namespace vantorel
