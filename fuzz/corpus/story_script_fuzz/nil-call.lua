branch = branch or {}
function branch.nil_call()
  Helper.BGSet("bg_day", 0, "")
  Helper.Batch()
  local missing
  missing()
end
function branch.nil_field() Helper.NoSuchCommand("x") end
