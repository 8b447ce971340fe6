"""The faults validate() reports, in python-stdnum's manner but as ValueErrors."""


class ValidationError(ValueError):
    """A code that is not valid; the subclass names the fault."""

    message = "The code is not valid."

    def __init__(self, detail: str = "") -> None:
        self.detail = detail
        super().__init__(f"{self.message} {detail}".strip())

    def __reduce__(self):  # type: ignore[no-untyped-def]
        # Made again from the detail alone, so that the message is not doubled.
        return type(self), (self.detail,)


class InvalidFormat(ValidationError):
    """Characters other than the digits '0'..'9' (after compacting)."""

    message = "The code has an invalid format."


class InvalidLength(ValidationError):
    """The wrong number of digits for the format."""

    message = "The code has an invalid length."


class InvalidChecksum(ValidationError):
    """The check digit is not the one the data gives."""

    message = "The code's check digit does not match."


class InvalidComponent(ValidationError):
    """A part of the code holds a value the format does not allow (an ISBN-13's prefix)."""

    message = "One of the parts of the code is invalid."


__all__ = ["ValidationError", "InvalidFormat", "InvalidLength", "InvalidChecksum", "InvalidComponent"]
