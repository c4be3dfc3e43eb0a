branch = branch or {}
function branch.first()
  Helper.ShowText("", "One.")
  Helper.Batch()
  Helper.EndFunction()
end
function branch.second()
  Helper.ShowText("Vosh", "Two.")
  Helper.Batch()
  error("the ferry sank")
end
function branch.after_end()
  Helper.Batch()
  Helper.EndFunction()
  error({})
end
function branch.nil_error() error(nil) end
