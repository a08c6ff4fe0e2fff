// A source for the calls to name; the project is configured, never built.
