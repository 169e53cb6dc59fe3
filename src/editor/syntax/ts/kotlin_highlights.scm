; Kotlin highlights for the kotlin-ng grammar, which publishes no query of its
; own. A later pattern wins over an earlier one for the same node.

(identifier) @variable

[
  (line_comment)
  (block_comment)
  (shebang)
] @comment

[
  (number_literal)
  (float_literal)
] @number

[
  (character_literal)
  (string_literal)
  (multiline_string_literal)
] @string

(escape_sequence) @string.escape

(interpolation) @embedded

(label) @label

(annotation) @attribute

(navigation_expression
  (identifier) @property)

(parameter
  (identifier) @variable.parameter)
(class_parameter
  (identifier) @variable.parameter)

(user_type
  (identifier) @type)
(type_parameter
  (identifier) @type)
(class_declaration
  name: _ @type)
(object_declaration
  name: _ @type)
(type_alias
  type: _ @type)

(enum_entry
  (identifier) @constant)

(function_declaration
  name: _ @function)
(call_expression
  (identifier) @function)
(call_expression
  (navigation_expression
    (identifier) @function .))

((identifier) @constant
  (#match? @constant "^[A-Z][A-Z0-9_]+$"))

((identifier) @constant.builtin
  (#any-of? @constant.builtin "true" "false" "null"))

[
  (this_expression)
  (super_expression)
] @variable.builtin

[
  "abstract" "actual" "annotation" "as" "as?" "by" "catch" "class" "companion" "const"
  "constructor" "crossinline" "data" "do" "else" "enum" "expect" "external" "final" "finally"
  "for" "fun" "get" "if" "import" "in" "infix" "init" "inline" "inner" "interface" "internal"
  "is" "lateinit" "noinline" "object" "open" "operator" "out" "override" "package" "private"
  "protected" "public" "return" "return@" "sealed" "set" "suspend" "tailrec" "throw" "try"
  "typealias" "val" "value" "var" "vararg" "when" "where" "while" "!in" "!is"
] @keyword

[
  "!" "!!" "!=" "!==" "%" "%=" "&&" "*" "*=" "+" "++" "+=" "-" "--" "-=" "->" ".." "..<" "/"
  "/=" "<" "<=" "=" "==" "===" ">" ">=" "?." "?:" "||" "::"
] @operator

[
  "(" ")" "[" "]" "{" "}" "," "." ";" ":"
] @punctuation
