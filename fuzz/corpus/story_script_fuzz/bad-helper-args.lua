branch = branch or {}
function branch.bad_args()
  Helper.ExecAction("NoSuchAction", "x:1")
  Helper.ExecAction(nil, 3)
end
function branch.bad_vector() Helper.CharaAppAll("zub-smile", 5, "a", {}, nil, 7) end
function branch.bad_table() Helper.CreateSelectFunctionAction("no list", nil, 3) end
function branch.bad_number() Helper.FadeOut("slow", "#zz", 1 / 0, 2 ^ 63) end
function branch.huge_text() Helper.ShowText(string.rep("n", 100), string.rep("line ", 1000)) Helper.Batch() Helper.EndFunction() end
